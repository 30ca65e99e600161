// Writing the mode pairs as a table and as CSV.
#include "derived/mode_pair_table.h"

#include <cmath>

#include "model/number_text.h"

namespace nmv {

// A side whose mode number is 0 or less prints "-" for both its mode and its frequency. The
// difference and overlap appear only when both sides are paired. A low overlap gets " *".
std::string ModePairTableText(const std::vector<ModePair>& pairs) {
  std::string s = "mode A    freq A  mode B    freq B      diff  overlap\n";
  for (const ModePair& p : pairs) {
    s += PadLeft(p.modeA > 0 ? std::to_string(p.modeA) : "-", 6);
    s += PadLeft(p.modeA > 0 ? FixedText(p.freqA, 2) : "-", 10);
    s += PadLeft(p.modeB > 0 ? std::to_string(p.modeB) : "-", 8);
    s += PadLeft(p.modeB > 0 ? FixedText(p.freqB, 2) : "-", 10);
    s += PadLeft(p.Paired() ? FixedText(p.freqB - p.freqA, 2) : "-", 10);
    s += PadLeft(p.Paired() ? FixedText(p.overlap, 3) : "-", 9);
    if (p.Low()) s += " *";
    s += '\n';
  }
  // The table ends with the summary line of the same pairs.
  return s + PairSummaryText(SummaryOf(pairs)) + "\n";
}

// The low-overlap limit is printed with one decimal, and the lowest overlap with three.
std::string PairSummaryText(const PairSummary& sum) {
  return std::to_string(sum.pairs) + " pairs, " + std::to_string(sum.reordered) +
         " not taken in order, " + std::to_string(sum.low) + " with overlap under " +
         FixedText(kLowOverlap, 1) + " (*), lowest overlap " + FixedText(sum.lowest, 3);
}

// CSV leaves a field empty where the table prints "-". Frequencies and their difference use 7
// significant digits, the overlap 6 decimals, and the last column is 1 for a low overlap, else 0.
std::string ModePairCsvText(const std::vector<ModePair>& pairs) {
  std::string s = "mode_a,freq_a/cm-1,mode_b,freq_b/cm-1,difference/cm-1,overlap,low\n";
  for (const ModePair& p : pairs) {
    s += p.modeA > 0 ? std::to_string(p.modeA) : "";
    s += ',';
    if (p.modeA > 0) s += GeneralText(p.freqA, 7);
    s += ',';
    s += p.modeB > 0 ? std::to_string(p.modeB) : "";
    s += ',';
    if (p.modeB > 0) s += GeneralText(p.freqB, 7);
    s += ',';
    if (p.Paired()) s += GeneralText(p.freqB - p.freqA, 7);
    s += ',';
    if (p.Paired()) s += FixedText(p.overlap, 6);
    s += ',';
    s += p.Low() ? "1" : "0";
    s += '\n';
  }
  return s;
}

}  // namespace nmv
