// Normal modes from a Cartesian Hessian: for the files that hold force constants rather than
// modes (Gaussian 09 checkpoints, xtb), and for new masses on a loaded Hessian.
#pragma once

#include <span>
#include <vector>

namespace nmv {

// The vibrations of a molecule of N atoms (3N coordinates): 3N-6 modes, 3N-5 when it is linear,
// in ascending order of frequency.
struct HessianModes {
  int coords = 0;  // 3N
  bool linear = false;
  std::vector<double> frequency;    // cm-1; an imaginary frequency is stored negative
  std::vector<double> reducedMass;  // amu: 1 / |l|^2 of the mode's Cartesian normal coordinate
  // Mode k's Cartesian normal coordinate l = L / sqrt(m), L the unit mass-weighted eigenvector
  // (amu^-1/2): l[k * coords + i], i = 3 (atom - 1) + axis. Dipole and polarisability
  // derivatives project onto it.
  std::vector<double> normalCoordinate;

  int ModeCount() const { return static_cast<int>(frequency.size()); }
  // Mode k's displacement of coordinate i, the Cartesian normal coordinate scaled to unit length
  // (as Gaussian prints its modes).
  double Displacement(int k, int i) const;
  // d(property)/dQ_k of a property whose Cartesian derivatives are `derivatives`
  // (d p / d x_i at [i * components + c]), component c.
  double AlongMode(std::span<const double> derivatives, int components, int k, int c) const;
};

// The rigid motions that are no vibrations: a molecule's translations and rotations; only the
// translations for the cell of a crystal (at the centre of the Brillouin zone a crystal's atoms
// cannot turn as one body: a rotation strains the bonds to the neighbouring cells).
enum class RigidMotions { TranslationsAndRotations, Translations };

// Mass-weights the Hessian (3N x 3N, row-major, hartree/bohr^2; the two triangles are averaged),
// projects out the translations and the rotations about the centre of mass, diagonalises what is
// left and converts the eigenvalues to cm-1. `masses` in amu (N), `coords` the positions (3N, any
// length unit: only the directions of the rotations depend on them). With
// RigidMotions::Translations only the translations are projected out (3N-3 modes). Throws
// std::invalid_argument for sizes that do not agree or a mass that is not positive.
HessianModes ModesFromHessian(std::span<const double> hessian, std::span<const double> masses,
                              std::span<const double> coords,
                              RigidMotions rigid = RigidMotions::TranslationsAndRotations);

// The Hessian (3N x 3N, row-major, hartree/bohr^2) whose vibrations are the given modes:
// H = M^1/2 (sum_k omega_k^2 L_k L_k^T) M^1/2, L_k mode k's Cartesian displacement mass-weighted
// (times sqrt(m)) and scaled to unit length, the rigid motions at zero. `frequency` in cm-1 (an
// imaginary mode negative), `displacement` mode k's Cartesian displacement of coordinate i at
// [k * 3N + i] (any scale), `masses` amu (N), `coords` as for ModesFromHessian. This is the
// Hessian only when the modes are its full set of eigenvectors: 3N-6 modes (3N-5 for a linear
// molecule) whose mass-weighted vectors are orthogonal to each other and to the rigid motions.
// Anything else (fewer modes, vectors of other masses or of a non-orthogonal analysis) would give
// a wrong force field, so the result is then empty. Throws std::invalid_argument for sizes that
// do not agree or a mass that is not positive.
std::vector<double> HessianFromModes(std::span<const double> frequency,
                                     std::span<const double> displacement,
                                     std::span<const double> masses,
                                     std::span<const double> coords);

// IR intensity (km/mol) of mode k from the dipole derivatives in atomic units (e: d mu_c / d x_i
// at [3 i + c], i over the 3N coordinates).
double IrIntensityFromDipoleDerivatives(const HessianModes& modes,
                                        std::span<const double> dipoleDerivatives, int k);

// Raman activity (A^4/amu, 45 a'^2 + 7 g'^2) and depolarisation ratio (3 g'^2 / (45 a'^2 +
// 4 g'^2)) of mode k from the polarisability derivatives in atomic units (bohr^2: d alpha / d x_i
// as the six components xx, xy, yy, xz, yz, zz at [6 i + c]).
struct RamanOfMode {
  double activity = 0;
  double depolarisation = 0;
};
RamanOfMode RamanFromPolarizabilityDerivatives(const HessianModes& modes,
                                               std::span<const double> polarizabilityDerivatives,
                                               int k);

}  // namespace nmv
