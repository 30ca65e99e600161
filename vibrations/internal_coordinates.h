// Internal coordinates of the loaded molecule over the bonds the picture draws, and their Wilson
// B-matrix rows (dS/dx).
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "model/molecule_model.h"

namespace nmv {

enum class InternalKind { Stretch, Bend, LinearBend, Torsion, Wag };

// "stretch", "bend", "linear bend", "torsion", "wag".
const char* InternalKindName(InternalKind kind);

// dS/dx of one coordinate for one atom (1-based), per axis x, y, z.
struct BEntry {
  int atom = 0;
  std::array<double, 3> d{};
};
using BRow = std::vector<BEntry>;

// One internal coordinate. Atoms are 1-based:
//   Stretch     a, b           (a < b)
//   Bend        a, centre, b   (a < b), the angle between two bonds at the centre
//   LinearBend  a, centre, b   a bend of more than 175 degrees: two rows, the bends in two
//                              planes at right angles through the line
//   Torsion     j, k           the bond j-k: the mean of every dihedral i-j-k-l around it
//   Wag         centre, a, b, c  an atom with three bonds: the mean out-of-plane angle of its
//                              bonds (each bond against the plane of the other two)
// Angles are in radians. Every row is scaled to Angstrom per Angstrom of Cartesian motion: the
// rows of angles are multiplied by `length`, the mean length of the bonds they are made of (so
// a bend's row is the arc its end atoms move along), stretches have length 1.
struct InternalCoordinate {
  InternalKind kind = InternalKind::Stretch;
  std::vector<int> atoms;
  // Angstrom (stretch) or radians, as the geometry stands; a torsion's is the mean magnitude of
  // its dihedrals.
  double value = 0;
  double length = 1;  // Angstrom
  std::vector<BRow> rows;
  // Per row, the diagonal element of Wilson's G = B M^-1 B^T: sum over atoms of
  // |dS/dx_atom|^2 / m_atom, in 1/u, masses by AtomMassOf (1 for an atom without a mass).
  std::vector<double> gDiagonal;
  std::string label;    // InternalCoordinateLabel
  std::string pattern;  // InternalCoordinatePattern
};

// The bonds the mode picture draws: for each atom i, its neighbours j > i in Neighbours, in that
// order.
std::vector<std::pair<int, int>> DrawnBonds(const MoleculeModel& model);

// Every bond stretch, every bend between two bonds at an atom, one torsion per bond with atoms
// beyond both ends, and a wag at every atom with exactly three bonds, in that order. Torsion
// dihedrals with a bond angle within 5 degrees of 0 or 180, and those of three-membered rings,
// are left out.
std::vector<InternalCoordinate> MakeInternalCoordinates(const MoleculeModel& model);

// The coordinate with atom symbols and numbers: "C3-O8 stretch", "H1-C3-O8 bend",
// "C3-C4 torsion", "C3 wag".
std::string InternalCoordinateLabel(const MoleculeModel& model, const InternalCoordinate& c);

// The element pattern two symmetry-equivalent coordinates share, elements in the order bonds are
// written (carbon first, hydrogen last, else alphabetical): "O-H stretch", "H-C-H bend",
// "C-C torsion", "C(O,H,H) wag".
std::string InternalCoordinatePattern(const MoleculeModel& model, const InternalCoordinate& c);

// dS of each row for a Cartesian displacement d of atom i at d[3 i - 3 .. 3 i - 1].
double RowTimes(const BRow& row, const std::vector<double>& d);

}  // namespace nmv
