// The band character of a mode: how much each internal coordinate takes part in it, as the
// kinetic-energy share of the coordinate's displacement in the mode.
#pragma once

#include <string>
#include <vector>

#include "model/molecule_model.h"
#include "vibrations/internal_coordinates.h"

namespace nmv {

// The smallest share that is shown: less rounds to 0 %.
inline constexpr double kShownPercent = 0.5;

// One coordinate, or a set of symmetry-equivalent ones summed, and its share of the mode.
struct BandContribution {
  // "C3-O8 stretch"; a set "O-H stretch (2)", or by its first member "C3-C4 torsion (2)" when
  // another set of at least kShownPercent has the same element pattern.
  std::string label;
  InternalKind kind = InternalKind::Stretch;
  std::vector<std::vector<int>> atoms;  // the atoms of each coordinate summed (1-based)
  double percent = 0;
};

// The contributions of `coords` to `mode`, largest first, summing to 100. The mode's Cartesian
// displacement d (CartDisp, any scale) gives each coordinate's change dS_i = B_i d (a linear bend
// has two rows: the sum over both). Coordinate i's share is its diagonal kinetic energy
// dS_i^2 / G_ii over the sum of all, G_ii = sum over atoms |B_i,atom|^2 / m_atom the diagonal of
// Wilson's G = B M^-1 B^T: the kinetic energy of the mode if this coordinate alone moved.
// The angles' rows are already on the length scale of their bonds (see InternalCoordinate), so
// every share is in u Angstrom^2. G_ii is the coordinate's gDiagonal (masses by AtomMassOf).
// Coordinates of one element pattern, of the same geometry (bond length within 0.005 Angstrom,
// angle within 0.5 degree) and changed by the same amount (within 5 %) are summed into one
// entry; a set is formed only when every member agrees with its first. Entries below
// `minPercent` are left out (the rest then sum to less than 100).
// Empty when the mode moves no internal coordinate: a rigid motion (IsRigidMotion), a mode with
// an unknown or zero displacement, or a molecule without bonds.
std::vector<BandContribution> BandCharacter(const MoleculeModel& model,
                                            const std::vector<InternalCoordinate>& coords, int mode,
                                            double minPercent = 0);
// The same with the model's own coordinates (MakeInternalCoordinates).
std::vector<BandContribution> BandCharacter(const MoleculeModel& model, int mode,
                                            double minPercent = 0);

// Whether `mode` is a translation or rotation of the whole molecule, not a vibration: at least
// 99 % of its mass-weighted displacement sqrt(m) d (masses by AtomMassOf) lies in the span of the
// translations and rotations about the centre of mass, or 90 % when its frequency is within
// 10 cm-1 of zero (where a program's numerical noise mixes the rigid motions with a little
// vibration).
bool IsRigidMotion(const MoleculeModel& model, int mode);

// The `count` largest as "C3-O8 stretch 71 %, C3-C4-O8 bend 12 %, C4-H5 stretch 5 %" (whole
// percent), leaving out shares that round to 0 %; "" when there are none.
std::string BandCharacterText(const std::vector<BandContribution>& contributions, int count = 3);

// BandCharacterText of every mode 1..ModeCount at [mode] (element 0 empty), the coordinates made
// once.
std::vector<std::string> BandCharacterTexts(const MoleculeModel& model, int count = 3);

}  // namespace nmv
