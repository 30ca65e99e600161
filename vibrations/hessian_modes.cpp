// Normal modes from a Cartesian Hessian.
//
// The Hessian is mass-weighted (H_ij / sqrt(m_i m_j)) and the six (five for a linear molecule)
// rigid motions are projected out: with D an orthonormal basis of the mass-weighted translations
// and rotations about the centre of mass and P = 1 - D D^T, the matrix diagonalised is
// P W P + c D D^T, c above every eigenvalue of P W P. The rigid motions then sit at the top of
// the spectrum, the vibrations are the lowest 3N-6 eigenpairs, and no rigid motion can be taken
// for a soft vibration, however small its eigenvalue. LAPACK's divide-and-conquer solver
// (dsyevd) does the diagonalisation: a 300-atom Hessian takes a fraction of a second.
//
// The way back, a Hessian from a full set of modes, checks the modes before it trusts them: the
// mass-weighted vectors of a harmonic analysis are orthonormal, and vectors that are not (other
// masses, a partial or a scaled analysis) would give a force field of another molecule.
#include "vibrations/hessian_modes.h"

#include <lapacke.h>

#include <Eigen/Dense>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace nmv {

namespace {

// CODATA 2018.
constexpr double kHartreeJ = 4.3597447222071e-18;
constexpr double kBohrM = 5.29177210903e-11;
constexpr double kAmuKg = 1.66053906660e-27;
constexpr double kLightCmPerS = 2.99792458e10;
constexpr double kBohrA = 0.529177210903;
// Intensity of a unit dipole derivative e / sqrt(amu), in km/mol (N_A pi / (3 c^2) in units).
constexpr double kKmPerMolPerAu = 974.8801;

// sqrt(eigenvalue in hartree / (bohr^2 amu)) to cm-1.
double waveNumberFactor() {
  return std::sqrt(kHartreeJ / (kBohrM * kBohrM * kAmuKg)) / (2 * std::numbers::pi * kLightCmPerS);
}

// Orthonormal mass-weighted rigid motions (columns); a rotation that is a combination of the
// others (about the axis of a linear molecule; every rotation of one atom) is dropped.
Eigen::MatrixXd rigidMotions(std::span<const double> masses, std::span<const double> coords,
                             RigidMotions which) {
  const int n = static_cast<int>(masses.size());
  Eigen::Vector3d centre = Eigen::Vector3d::Zero();
  double total = 0;
  for (int a = 0; a < n; ++a) {
    centre += masses[a] * Eigen::Vector3d(coords[3 * a], coords[3 * a + 1], coords[3 * a + 2]);
    total += masses[a];
  }
  centre /= total;
  Eigen::MatrixXd candidates = Eigen::MatrixXd::Zero(3 * n, 6);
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
  // Gram-Schmidt with a relative threshold: what is left of a dependent rotation is rounding.
  Eigen::MatrixXd basis(3 * n, 6);
  int kept = 0;
  const int candidateCount = which == RigidMotions::Translations ? 3 : 6;
  for (int j = 0; j < candidateCount; ++j) {
    Eigen::VectorXd v = candidates.col(j);
    const double norm0 = v.norm();
    if (norm0 == 0) continue;
    for (int pass = 0; pass < 2; ++pass)
      for (int k = 0; k < kept; ++k) v -= basis.col(k).dot(v) * basis.col(k);
    if (v.norm() < 1e-6 * norm0) continue;
    basis.col(kept++) = v.normalized();
  }
  return basis.leftCols(kept);
}

void checkSizes(std::span<const double> masses, std::span<const double> coords) {
  const std::size_t n = masses.size();
  if (n < 1 || coords.size() != 3 * n)
    throw std::invalid_argument(std::to_string(n) + " masses and " + std::to_string(coords.size()) +
                                " coordinates");
  for (std::size_t a = 0; a < n; ++a)
    if (!(masses[a] > 0))
      throw std::invalid_argument("atom " + std::to_string(a + 1) + " has no positive mass");
}

}  // namespace

double HessianModes::Displacement(int k, int i) const {
  // l / |l| = l sqrt(mu), mu = 1 / |l|^2: no sum over the mode for each value.
  return normalCoordinate[static_cast<std::size_t>(k) * coords + i] * std::sqrt(reducedMass[k]);
}

double HessianModes::AlongMode(std::span<const double> derivatives, int components, int k,
                               int c) const {
  const double* l = normalCoordinate.data() + static_cast<std::size_t>(k) * coords;
  double sum = 0;
  for (int i = 0; i < coords; ++i)
    sum += derivatives[static_cast<std::size_t>(i) * components + c] * l[i];
  return sum;
}

HessianModes ModesFromHessian(std::span<const double> hessian, std::span<const double> masses,
                              std::span<const double> coords, RigidMotions which) {
  const int n = static_cast<int>(masses.size());
  const int dim = 3 * n;
  if (n < 1 || coords.size() != static_cast<std::size_t>(dim) ||
      hessian.size() != static_cast<std::size_t>(dim) * dim)
    throw std::invalid_argument("a Hessian of " + std::to_string(hessian.size()) + " values with " +
                                std::to_string(n) + " masses and " + std::to_string(coords.size()) +
                                " coordinates");
  for (int a = 0; a < n; ++a)
    if (!(masses[a] > 0))
      throw std::invalid_argument("atom " + std::to_string(a + 1) + " has no positive mass");

  Eigen::VectorXd invRoot(dim);
  for (int i = 0; i < dim; ++i) invRoot[i] = 1 / std::sqrt(masses[i / 3]);
  const Eigen::Map<const Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>> h(
      hessian.data(), dim, dim);
  Eigen::MatrixXd weighted =
      invRoot.asDiagonal() * (0.5 * (h + h.transpose())) * invRoot.asDiagonal();

  const Eigen::MatrixXd rigid = rigidMotions(masses, coords, which);
  const int r = static_cast<int>(rigid.cols());
  HessianModes out;
  out.coords = dim;
  out.linear = which == RigidMotions::TranslationsAndRotations && n > 1 && r == 5;
  const int modes = dim - r;
  if (modes <= 0) return out;

  // P W P = W - D (W D)^T - (W D) D^T + D (D^T W D) D^T, in O(dim^2 r).
  const Eigen::MatrixXd wd = weighted * rigid;
  const Eigen::MatrixXd dwd = rigid.transpose() * wd;
  weighted -= rigid * wd.transpose() + wd * rigid.transpose();
  weighted += rigid * dwd * rigid.transpose();
  // Above the largest absolute row sum, which bounds every eigenvalue.
  const double shift = 1 + 2 * weighted.cwiseAbs().rowwise().sum().maxCoeff();
  weighted += shift * rigid * rigid.transpose();

  Eigen::VectorXd eigenvalues(dim);
  if (LAPACKE_dsyevd(LAPACK_COL_MAJOR, 'V', 'L', dim, weighted.data(), dim, eigenvalues.data()) !=
      0)
    throw std::invalid_argument("the Hessian could not be diagonalised");
  const Eigen::MatrixXd& vectors = weighted;  // column k: eigenvector k, ascending eigenvalues

  const double factor = waveNumberFactor();
  out.frequency.resize(modes);
  out.reducedMass.resize(modes);
  out.normalCoordinate.resize(static_cast<std::size_t>(modes) * dim);
  for (int k = 0; k < modes; ++k) {
    const double lambda = eigenvalues[k];
    out.frequency[k] = std::copysign(std::sqrt(std::abs(lambda)) * factor, lambda);
    double sum = 0;
    for (int i = 0; i < dim; ++i) {
      const double l = vectors(i, k) * invRoot[i];
      out.normalCoordinate[static_cast<std::size_t>(k) * dim + i] = l;
      sum += l * l;
    }
    out.reducedMass[k] = sum > 0 ? 1 / sum : 0;
  }
  return out;
}

std::vector<double> HessianFromModes(std::span<const double> frequency,
                                     std::span<const double> displacement,
                                     std::span<const double> masses,
                                     std::span<const double> coords) {
  checkSizes(masses, coords);
  const int dim = static_cast<int>(coords.size());
  const int count = static_cast<int>(frequency.size());
  if (displacement.size() != static_cast<std::size_t>(count) * dim)
    throw std::invalid_argument(std::to_string(displacement.size()) + " displacements for " +
                                std::to_string(count) + " modes of " + std::to_string(dim) +
                                " coordinates");
  const Eigen::MatrixXd rigid =
      rigidMotions(masses, coords, RigidMotions::TranslationsAndRotations);
  if (count + rigid.cols() != dim) return {};

  Eigen::VectorXd root(dim);
  for (int i = 0; i < dim; ++i) root[i] = std::sqrt(masses[i / 3]);
  Eigen::MatrixXd l(dim, count);
  for (int k = 0; k < count; ++k) {
    for (int i = 0; i < dim; ++i)
      l(i, k) = displacement[static_cast<std::size_t>(k) * dim + i] * root[i];
    const double norm = l.col(k).norm();
    if (!(norm > 0)) return {};
    l.col(k) /= norm;
  }
  // Printed vectors carry a few decimals: 1e-3 lets their rounding pass and nothing else.
  constexpr double kTolerance = 1e-3;
  const Eigen::MatrixXd overlap = l.transpose() * l - Eigen::MatrixXd::Identity(count, count);
  if (overlap.cwiseAbs().maxCoeff() > kTolerance) return {};
  if (rigid.cols() > 0 && (rigid.transpose() * l).cwiseAbs().maxCoeff() > kTolerance) return {};

  const double factor = waveNumberFactor();
  Eigen::VectorXd lambda(count);
  for (int k = 0; k < count; ++k) {
    const double w = frequency[k] / factor;
    lambda[k] = std::copysign(w * w, frequency[k]);
  }
  const Eigen::MatrixXd weighted = l * lambda.asDiagonal() * l.transpose();
  std::vector<double> out(static_cast<std::size_t>(dim) * dim);
  for (int i = 0; i < dim; ++i)
    for (int j = 0; j < dim; ++j)
      out[static_cast<std::size_t>(i) * dim + j] = root[i] * weighted(i, j) * root[j];
  return out;
}

double IrIntensityFromDipoleDerivatives(const HessianModes& modes,
                                        std::span<const double> dipoleDerivatives, int k) {
  double sum = 0;
  for (int c = 0; c < 3; ++c) {
    const double d = modes.AlongMode(dipoleDerivatives, 3, k, c);
    sum += d * d;
  }
  return kKmPerMolPerAu * sum;
}

RamanOfMode RamanFromPolarizabilityDerivatives(const HessianModes& modes,
                                               std::span<const double> polarizabilityDerivatives,
                                               int k) {
  // xx, xy, yy, xz, yz, zz, in bohr^2 / sqrt(amu).
  double p[6];
  for (int c = 0; c < 6; ++c) p[c] = modes.AlongMode(polarizabilityDerivatives, 6, k, c);
  const double xx = p[0], xy = p[1], yy = p[2], xz = p[3], yz = p[4], zz = p[5];
  const double a = (xx + yy + zz) / 3;
  const double g2 = 0.5 * ((xx - yy) * (xx - yy) + (yy - zz) * (yy - zz) + (zz - xx) * (zz - xx)) +
                    3 * (xy * xy + xz * xz + yz * yz);
  const double bohr4 = kBohrA * kBohrA * kBohrA * kBohrA;
  RamanOfMode out;
  const double isotropic = 45 * a * a;
  out.activity = (isotropic + 7 * g2) * bohr4;
  out.depolarisation = isotropic + 4 * g2 > 0 ? 3 * g2 / (isotropic + 4 * g2) : 0;
  return out;
}

}  // namespace nmv
