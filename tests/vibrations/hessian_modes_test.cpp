// Normal modes from a Cartesian Hessian, on molecules of springs whose answers are known.
#include "vibrations/hessian_modes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace nmv {
namespace {

constexpr double kCmPerAu = 5140.4871;  // sqrt(hartree / (bohr^2 amu)) in cm-1

// The Hessian (hartree/bohr^2) of springs of constant k between every pair of atoms, each at
// its rest length: invariant under translation and rotation, as a real molecule's.
std::vector<double> springHessian(const std::vector<double>& xyz, double k) {
  const int n = static_cast<int>(xyz.size() / 3);
  const int dim = 3 * n;
  std::vector<double> h(static_cast<std::size_t>(dim) * dim, 0.0);
  for (int a = 0; a < n; ++a)
    for (int b = a + 1; b < n; ++b) {
      double u[3], len = 0;
      for (int c = 0; c < 3; ++c) {
        u[c] = xyz[3 * b + c] - xyz[3 * a + c];
        len += u[c] * u[c];
      }
      len = std::sqrt(len);
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d) {
          const double v = k * u[c] * u[d] / (len * len);
          h[(3 * a + c) * dim + 3 * a + d] += v;
          h[(3 * b + c) * dim + 3 * b + d] += v;
          h[(3 * a + c) * dim + 3 * b + d] -= v;
          h[(3 * b + c) * dim + 3 * a + d] -= v;
        }
    }
  return h;
}

TEST(HessianModesTest, DiatomicGivesItsOneStretchWithIntensityAndRaman) {
  const std::vector<double> xyz = {0.1, 0.2, 0.3, 0.1, 0.2, 1.7};
  const std::vector<double> masses = {2.0, 2.0};
  const HessianModes modes = ModesFromHessian(springHessian(xyz, 0.5), masses, xyz);
  ASSERT_EQ(modes.ModeCount(), 1);
  EXPECT_TRUE(modes.linear);
  EXPECT_NEAR(modes.frequency[0], std::sqrt(0.5 * (1 / 2.0 + 1 / 2.0)) * kCmPerAu, 0.01);
  // Gaussian's convention, 1 / |l|^2: the mass of one atom for a homonuclear diatomic.
  EXPECT_NEAR(modes.reducedMass[0], 2.0, 1e-9);
  EXPECT_NEAR(std::abs(modes.Displacement(0, 2)), std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(modes.Displacement(0, 2), -modes.Displacement(0, 5), 1e-9);
  EXPECT_NEAR(modes.Displacement(0, 0), 0.0, 1e-9);

  // Charges +-q on the atoms: d mu / dQ = q sqrt(2/m).
  const double q = 0.3;
  std::vector<double> dipole(6 * 3, 0.0);
  dipole[2 * 3 + 2] = q;
  dipole[5 * 3 + 2] = -q;
  EXPECT_NEAR(IrIntensityFromDipoleDerivatives(modes, dipole, 0), 974.8801 * q * q * 2 / 2.0, 1e-6);

  // An isotropic polarisability derivative: no anisotropy, so no depolarisation.
  const double p = 2.0;
  std::vector<double> polar(6 * 6, 0.0);
  for (int c : {0, 2, 5}) {
    polar[2 * 6 + c] = p;
    polar[5 * 6 + c] = -p;
  }
  const RamanOfMode raman = RamanFromPolarizabilityDerivatives(modes, polar, 0);
  const double bohr4 = std::pow(0.529177210903, 4);
  EXPECT_NEAR(raman.activity, 45 * p * p * (2 / 2.0) * bohr4, 1e-9);
  EXPECT_NEAR(raman.depolarisation, 0.0, 1e-12);
}

// A bent triatomic keeps 3N-6 vibrations, the same however it lies in space; a linear one
// keeps 3N-5; a soft vibration is never mistaken for a rigid motion.
TEST(HessianModesTest, RigidMotionsAreRemovedWhateverTheOrientation) {
  const std::vector<double> bent = {0, 0, 0, 1.8, 0, 0, -0.6, 1.7, 0};
  const std::vector<double> masses = {16.0, 1.0, 1.0};
  const HessianModes a = ModesFromHessian(springHessian(bent, 0.4), masses, bent);
  ASSERT_EQ(a.ModeCount(), 3);
  EXPECT_FALSE(a.linear);
  for (double f : a.frequency) EXPECT_GT(f, 100.0);

  // The same molecule turned about an arbitrary axis and moved.
  const double c = std::cos(0.7), s = std::sin(0.7);
  std::vector<double> turned;
  for (int i = 0; i < 3; ++i) {
    const double x = bent[3 * i], y = bent[3 * i + 1], z = bent[3 * i + 2];
    turned.insert(turned.end(), {c * x - s * z + 5, y - 3, s * x + c * z + 1});
  }
  const HessianModes b = ModesFromHessian(springHessian(turned, 0.4), masses, turned);
  ASSERT_EQ(b.ModeCount(), 3);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.frequency[k], b.frequency[k], 1e-6);

  // Linear: springs do not resist bending, so two vibrations are 0, yet they are vibrations.
  const std::vector<double> line = {0, 0, -2.2, 0, 0, 0, 0, 0, 2.2};
  const HessianModes lin =
      ModesFromHessian(springHessian(line, 1.0), std::vector<double>{16.0, 12.0, 16.0}, line);
  EXPECT_TRUE(lin.linear);
  ASSERT_EQ(lin.ModeCount(), 4);
  EXPECT_NEAR(lin.frequency[0], 0.0, 1e-3);
  EXPECT_GT(lin.frequency[3], 100.0);
}

TEST(HessianModesTest, NegativeCurvatureGivesANegativeFrequency) {
  const std::vector<double> xyz = {0, 0, 0, 0, 0, 1.5};
  const HessianModes modes =
      ModesFromHessian(springHessian(xyz, -0.2), std::vector<double>{1.0, 1.0}, xyz);
  ASSERT_EQ(modes.ModeCount(), 1);
  EXPECT_NEAR(modes.frequency[0], -std::sqrt(0.2 * 2) * kCmPerAu, 0.01);
}

TEST(HessianModesTest, RefusesSizesThatDisagreeAndMassesThatAreNotPositive) {
  const std::vector<double> xyz = {0, 0, 0, 0, 0, 1.5};
  const std::vector<double> h = springHessian(xyz, 0.5);
  using Masses = std::vector<double>;
  EXPECT_THROW(ModesFromHessian(h, Masses{1.0}, xyz), std::invalid_argument);
  EXPECT_THROW(ModesFromHessian(std::span(h).first(30), Masses{1.0, 1.0}, xyz),
               std::invalid_argument);
  EXPECT_THROW(ModesFromHessian(h, Masses{1.0, 0.0}, xyz), std::invalid_argument);
}

// A crystal's cell keeps every motion but the translations: the rotations of a molecule of
// springs are then three more modes at zero, and its vibrations stay what they were.
TEST(HessianModesTest, TranslationsOnlyKeepTheRotationsAsModes) {
  const std::vector<double> bent = {0, 0, 0, 1.8, 0, 0, -0.6, 1.7, 0.3};
  const std::vector<double> masses = {16.0, 1.0, 2.0};
  const std::vector<double> h = springHessian(bent, 0.4);
  const HessianModes molecule = ModesFromHessian(h, masses, bent);
  const HessianModes cell = ModesFromHessian(h, masses, bent, RigidMotions::Translations);
  ASSERT_EQ(cell.ModeCount(), 6);
  EXPECT_FALSE(cell.linear);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(cell.frequency[k], 0.0, 1e-3);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(cell.frequency[k + 3], molecule.frequency[k], 1e-6);
}

// HessianFromModes undoes ModesFromHessian: the same frequencies and displacements come back, an
// imaginary mode included; a set that is not complete and orthogonal gives no Hessian.
TEST(HessianModesTest, HessianFromModesGivesTheModesBackAndRefusesAPartialSet) {
  const std::vector<double> xyz = {0, 0, 0, 1.8, 0, 0, -0.6, 1.7, 0.3, 0.5, 0.4, 1.9};
  const std::vector<double> masses = {16.0, 1.0, 2.0, 12.0};
  std::vector<double> h = springHessian(xyz, 0.4);
  h[0] -= 20;  // one direction of atom 1 pulled away: an imaginary mode
  const HessianModes original = ModesFromHessian(h, masses, xyz);
  ASSERT_EQ(original.ModeCount(), 6);
  EXPECT_LT(original.frequency[0], 0.0);
  const int dim = 12;
  std::vector<double> displacement;
  for (int k = 0; k < original.ModeCount(); ++k)
    for (int i = 0; i < dim; ++i) displacement.push_back(original.Displacement(k, i));

  const std::vector<double> rebuilt =
      HessianFromModes(original.frequency, displacement, masses, xyz);
  ASSERT_EQ(rebuilt.size(), h.size());
  const HessianModes back = ModesFromHessian(rebuilt, masses, xyz);
  ASSERT_EQ(back.ModeCount(), original.ModeCount());
  for (int k = 0; k < back.ModeCount(); ++k) {
    EXPECT_NEAR(back.frequency[k], original.frequency[k], 1e-6) << k;
    const double sign = back.Displacement(k, 0) * original.Displacement(k, 0) < 0 ? -1 : 1;
    for (int i = 0; i < dim; ++i)
      EXPECT_NEAR(sign * back.Displacement(k, i), original.Displacement(k, i), 1e-6)
          << k << " " << i;
  }

  // One mode short, or the vectors of other masses: no Hessian.
  EXPECT_TRUE(HessianFromModes(std::span(original.frequency).first(5),
                               std::span(displacement).first(5 * dim), masses, xyz)
                  .empty());
  EXPECT_TRUE(
      HessianFromModes(original.frequency, displacement, std::vector<double>{16, 2, 2, 12}, xyz)
          .empty());
  EXPECT_THROW(HessianFromModes(original.frequency, std::span(displacement).first(10), masses, xyz),
               std::invalid_argument);
}

}  // namespace
}  // namespace nmv
