// Comparing the modes of two loaded calculations, for the compare window and `nmv compare` alike:
// the pairs, the header lines, the heat map and the files written from them.
#pragma once

#include <string>
#include <vector>

#include "model/molecule_model.h"
#include "render/overlap_heat_map.h"
#include "vibrations/mode_overlap.h"

namespace nmv {

struct ModeComparisonView {
  std::string nameA, nameB;  // the files' names as shown (no folder)
  int atoms = 0;
  ModeComparison comparison;
  std::vector<ModePair> pairs;  // ModePairs(comparison)
  PairSummary summary;
};

// Compares the modes of A and B (CompareModes). Throws std::invalid_argument as it does.
ModeComparisonView CompareLoaded(const MoleculeModel& a, const MoleculeModel& b,
                                 const std::string& nameA, const std::string& nameB,
                                 bool matchAtoms = false);

// "A: NAME, M modes", "B: NAME, M modes", how the atoms were matched and the RMSD of B laid onto
// A; one line each, ending in a newline.
std::string ComparisonHeader(const ModeComparisonView& view);

// The heat map of the overlaps, titled with both names.
OverlapHeatMap HeatMapOf(const ModeComparisonView& view);

// One row of the compare window's table: mode A, freq A, mode B, freq B, difference, overlap as
// the printed table writes them ("-" for a missing side, " *" after a marked overlap), whether the
// pair is marked, and the mode of A that a double-click shows (0 for a row of B only).
struct CompareTableRow {
  std::vector<std::string> cells;
  bool low = false;
  int modeA = 0;
};
std::vector<CompareTableRow> CompareTableRows(const ModeComparisonView& view);

// True for the names WriteComparisonFile can write: .csv, .svg, .pdf, .png in any case.
bool IsComparisonFileName(const std::string& path);

// Writes the pairs as CSV (ModePairCsvText) or the heat map at width x height pixels as .png,
// .svg or .pdf, chosen by the extension; a file of that name is replaced only once the new one
// is whole. Throws SaveError for a failed write, std::runtime_error for another extension.
void WriteComparisonFile(const std::string& path, const ModeComparisonView& view, int width,
                         int height);

}  // namespace nmv
