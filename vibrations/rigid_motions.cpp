// Which rigid motions of a loaded model are no vibrations.
//
// A crystal's cell at the centre of the Brillouin zone has three free motions, the translations:
// turning the cell's atoms as one body strains the bonds to the neighbouring cells, so the
// rotations are vibrations (optical modes). A molecule in a box, computed with periodic boundary
// conditions, has free rotations as well. The Hessian tells the two apart: along a free rotation
// the mass-weighted Hessian gives no more than the numerical noise that the translations, free in
// both, show.
#include "vibrations/rigid_motions.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "vibrations/atom_masses.h"

namespace nmv {

namespace {

// sqrt(hartree / (bohr^2 amu)) in cm-1 (CODATA 2018).
double waveNumberFactor() {
  constexpr double kHartreeJ = 4.3597447222071e-18;
  constexpr double kBohrM = 5.29177210903e-11;
  constexpr double kAmuKg = 1.66053906660e-27;
  constexpr double kLightCmPerS = 2.99792458e10;
  return std::sqrt(kHartreeJ / (kBohrM * kBohrM * kAmuKg)) / (2 * std::numbers::pi * kLightCmPerS);
}

// A rotation's wavenumber up to which it counts as free whatever the translations show, and how
// many times the stiffest translation's it may be: finite differences leave the free motions a
// few cm-1 to a few tens, the same for translations and rotations, while a crystal's rotations
// are optical modes of tens to hundreds of cm-1 even in a soft molecular crystal.
constexpr double kFreeFloor = 20;
constexpr double kTimesTranslations = 5;

}  // namespace

bool RigidMotionStiffness::RotationsFree() const {
  return rotationCount > 0 && rotations <= std::max(kFreeFloor, kTimesTranslations * translations);
}

RigidMotionStiffness StiffnessOfRigidMotions(std::span<const double> hessian,
                                             std::span<const double> masses,
                                             std::span<const double> coords) {
  const int n = static_cast<int>(masses.size());
  const int dim = 3 * n;
  if (n < 1 || coords.size() != static_cast<std::size_t>(dim) ||
      hessian.size() != static_cast<std::size_t>(dim) * dim)
    throw std::invalid_argument("a Hessian of " + std::to_string(hessian.size()) + " values with " +
                                std::to_string(n) + " masses and " + std::to_string(coords.size()) +
                                " coordinates");
  double total = 0;
  Eigen::Vector3d centre = Eigen::Vector3d::Zero();
  for (int a = 0; a < n; ++a) {
    if (!(masses[a] > 0))
      throw std::invalid_argument("atom " + std::to_string(a + 1) + " has no positive mass");
    centre += masses[a] * Eigen::Vector3d(coords[3 * a], coords[3 * a + 1], coords[3 * a + 2]);
    total += masses[a];
  }
  centre /= total;

  // The six candidate motions, mass-weighted: translations, then rotations about x, y, z.
  Eigen::MatrixXd candidates = Eigen::MatrixXd::Zero(dim, 6);
  for (int a = 0; a < n; ++a) {
    const double w = std::sqrt(masses[a]);
    const Eigen::Vector3d r =
        Eigen::Vector3d(coords[3 * a], coords[3 * a + 1], coords[3 * a + 2]) - centre;
    for (int c = 0; c < 3; ++c) {
      candidates(3 * a + c, c) = w;
      const Eigen::Vector3d rot = Eigen::Vector3d::Unit(c).cross(r) * w;
      for (int d = 0; d < 3; ++d) candidates(3 * a + d, 3 + c) = rot[d];
    }
  }
  // Gram-Schmidt with a relative threshold: what is left of a dependent rotation (about the line
  // of a linear molecule, any rotation of one atom) is rounding.
  Eigen::MatrixXd basis(dim, 6);
  int kept = 0, translations = 0;
  for (int j = 0; j < 6; ++j) {
    Eigen::VectorXd v = candidates.col(j);
    const double norm0 = v.norm();
    if (norm0 == 0) continue;
    for (int pass = 0; pass < 2; ++pass)
      for (int k = 0; k < kept; ++k) v -= basis.col(k).dot(v) * basis.col(k);
    if (v.norm() < 1e-6 * norm0) continue;
    basis.col(kept++) = v.normalized();
    if (j < 3) ++translations;
  }

  Eigen::VectorXd invRoot(dim);
  for (int i = 0; i < dim; ++i) invRoot[i] = 1 / std::sqrt(masses[i / 3]);
  const Eigen::Map<const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>> h(
      hessian.data(), dim, dim);
  const Eigen::MatrixXd weighted =
      invRoot.asDiagonal() * (0.5 * (h + h.transpose())) * invRoot.asDiagonal();

  const double factor = waveNumberFactor();
  RigidMotionStiffness out;
  out.rotationCount = kept - translations;
  for (int j = 0; j < kept; ++j) {
    const double q = basis.col(j).dot(weighted * basis.col(j));
    const double wavenumber = std::sqrt(std::abs(q)) * factor;
    double& largest = j < translations ? out.translations : out.rotations;
    largest = std::max(largest, wavenumber);
  }
  return out;
}

void SettleRigidMotions(MoleculeModel& m) {
  const std::size_t dim = 3 * static_cast<std::size_t>(std::max(m.AtomCount, 0));
  if (!m.Periodic || dim == 0 || m.Hessian.size() != dim * dim) return;
  const std::vector<double> masses = AtomMasses(m);
  if (std::any_of(masses.begin(), masses.end(), [](double x) { return !(x > 0); })) return;
  std::vector<double> coords(dim);
  for (int a = 1; a <= m.AtomCount; ++a)
    for (int c = 0; c < 3; ++c) coords[3 * (a - 1) + c] = m.Coords[a][c + 1];
  const RigidMotionStiffness s = StiffnessOfRigidMotions(m.Hessian, masses, coords);
  if (s.rotationCount == 0) return;
  const auto cm = [](double x) { return std::to_string(static_cast<int>(std::lround(x))); };
  const std::string figures = " (up to " + cm(s.rotations) + " cm-1, its translations up to " +
                              cm(s.translations) + " cm-1)";
  if (s.RotationsFree()) {
    m.Periodic = false;
    m.PeriodicBasis += "; but the Hessian's rotations are free" + figures + ": a molecule";
  } else {
    m.PeriodicBasis += "; the Hessian's rotations are stiff" + figures;
  }
}

}  // namespace nmv
