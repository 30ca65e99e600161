// Laying one geometry of a molecule onto another: atom matching and the best rigid rotation
// (Kabsch).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/molecule_model.h"

namespace nmv {

// Atoms as the alignment sees them: an element label and a position.
struct AtomSet {
  std::vector<std::string> element;  // lower case, no blanks ("c", "cl"); compared as given
  std::vector<double> xyz;           // 3 per atom, Angstrom
  int count() const { return static_cast<int>(element.size()); }
};

// The rigid motion that takes B onto A: a = rotation * (b - centreB) + centreA.
struct RigidFit {
  std::array<double, 9> rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};  // row-major, a proper rotation
  std::array<double, 3> centreA{}, centreB{};                 // Angstrom
  double rmsd = 0;                                            // Angstrom, after the motion
  std::array<double, 3> Apply(const double* b) const;         // one point of B, moved
  std::array<double, 3> Rotate(const double* v) const;        // a direction of B, turned
};

// The atoms of a loaded model: AtomSymbol without blanks in lower case, Coords.
AtomSet AtomSetOf(const MoleculeModel& model);

// The proper rotation and the translation that lay points b onto points a (equal counts, 3 per
// point) with the least sum of squared distances, unweighted (Kabsch: the SVD of the covariance,
// with the sign of the last axis fixed so that no mirror image is taken). Throws
// std::invalid_argument when the counts differ or are not whole points.
RigidFit KabschFit(const std::vector<double>& a, const std::vector<double>& b);

// For every atom of A the atom of B that is the same atom (0-based), by element and distance,
// whatever the order B lists them in: atoms are first paired within each element by how alike
// their sorted distances to the other atoms are, then by their distance once B is laid onto A,
// with a few rounds of fit and pairing from that start and from the principal axes of inertia;
// the pairing with the lowest RMSD is kept. Throws std::invalid_argument when A and B do not hold
// the same number of atoms of each element.
std::vector<int> MatchAtoms(const AtomSet& a, const AtomSet& b);

struct StructureAlignment {
  std::vector<int> atomOfB;  // for every atom of A, the matching atom of B (0-based)
  bool reordered = false;    // the atoms were matched by element and distance, not taken in order
  RigidFit fit;              // B onto A with the atoms so matched
};

// Lays B onto A: atoms taken in order when both list the same elements in the same order (unless
// `matchAtoms` asks for matching anyway), else matched with MatchAtoms. Throws
// std::invalid_argument when the atom counts or the elements differ.
StructureAlignment AlignStructures(const AtomSet& a, const AtomSet& b, bool matchAtoms = false);

}  // namespace nmv
