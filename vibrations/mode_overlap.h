// Which normal mode of one calculation is which of another of the same molecule: overlaps of the
// mass-weighted modes after the structures are laid onto each other, and the best one-to-one
// assignment.
#pragma once

#include <vector>

#include "model/molecule_model.h"
#include "vibrations/hungarian_assignment.h"
#include "vibrations/structure_alignment.h"

namespace nmv {

// Pairs whose overlap is below this are marked as doubtful.
inline constexpr double kLowOverlap = 0.8;

struct ModeComparison {
  StructureAlignment alignment;      // B laid onto A
  std::vector<double> freqA, freqB;  // cm-1, [mode - 1]
  // |qA . qB| for every mode of A (rows) and of B (columns), q = sqrt(m) d per atom normalised to
  // length 1, d the Cartesian displacements as the file gives them, m the atom's mass (AtomMassOf),
  // B's vectors turned by the alignment's rotation and taken in A's atom order. 0 for a mode that
  // does not move.
  ScoreMatrix overlap;
  // For every mode of A the mode of B it is assigned (0-based), -1 when B has fewer modes: the
  // one-to-one assignment with the largest summed overlap.
  std::vector<int> modeOfB;
};

// The mass-weighted modes of `m` as unit columns, 3N x ModeCount column-major, in the model's
// atom order. Throws std::invalid_argument for an atom without a mass (AtomMassOf 0).
std::vector<double> MassWeightedModes(const MoleculeModel& m);

// Compares the modes 1..ModeCount of A and B: aligns B onto A (AlignStructures, `matchAtoms` as
// there), computes the overlaps and assigns. The mode counts may differ. Throws
// std::invalid_argument when the files hold different atoms, no modes, or an atom without mass.
ModeComparison CompareModes(const MoleculeModel& a, const MoleculeModel& b,
                            bool matchAtoms = false);

// One row of the comparison: a mode of A and the mode of B assigned to it (1-based; 0 where the
// other file has no mode left to give).
struct ModePair {
  int modeA = 0, modeB = 0;
  double freqA = 0, freqB = 0;  // cm-1 (0 for a missing side)
  double overlap = 0;           // 0 for an unpaired mode
  bool Paired() const { return modeA > 0 && modeB > 0; }
  bool Low() const { return Paired() && overlap < kLowOverlap; }
};

// The rows in the order of A's modes, then B's modes that no mode of A took, in B's order.
std::vector<ModePair> ModePairs(const ModeComparison& c);

// How near the assignment is to taking every mode as itself.
struct PairSummary {
  int pairs = 0;      // pairs made
  int reordered = 0;  // pairs whose two mode numbers differ
  int low = 0;        // pairs under kLowOverlap
  double lowest = 0;  // the lowest overlap of a pair (0 without pairs)
  double meanOverlap = 0;
  double maxFreqDifference = 0;  // largest |freqB - freqA| of a pair, cm-1
};
PairSummary SummaryOf(const std::vector<ModePair>& pairs);

}  // namespace nmv
