// The mode pairs of a comparison as text: the table nmv compare prints and its CSV file.
#pragma once

#include <string>
#include <vector>

#include "vibrations/mode_overlap.h"

namespace nmv {

// A fixed-width table, one line per pair under a header ("mode A  freq A  mode B  freq B  diff
// overlap"): frequencies and their difference (B - A) in cm-1 with 2 decimals, overlaps with 3;
// pairs under kLowOverlap end with " *", a side without a mode is "-". A closing line says how
// many pairs differ from taking each mode as itself, how many are marked, and the lowest overlap.
std::string ModePairTableText(const std::vector<ModePair>& pairs);

// "N pairs, R not taken in order, L with overlap under 0.8 (*), lowest overlap X.XXX", no newline.
std::string PairSummaryText(const PairSummary& summary);

// One row per pair: "mode_a,freq_a/cm-1,mode_b,freq_b/cm-1,difference/cm-1,overlap,low" with
// locale-free numbers (frequencies with 7 significant digits, the float32 the model keeps;
// overlaps with 6 decimals), empty fields for a missing side, low "1" for a marked pair and "0"
// otherwise.
std::string ModePairCsvText(const std::vector<ModePair>& pairs);

}  // namespace nmv
