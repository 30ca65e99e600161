// Raman intensities from activities: the factor against values worked out by hand, its edges,
// and the sticks it leaves out.
#include "spectra/raman_intensity.h"

#include <gtest/gtest.h>

namespace nmv {
namespace {

TEST(RamanIntensity, FactorMatchesTheHandComputedValue) {
  // 500 nm: nu0 = 20000 cm-1; a band at 1000 cm-1 scatters at 19000 cm-1: 19000^4 / 1000 =
  // 1.30321e14. At 300 K, hc nu / kT = 1.438777 * 1000 / 300 = 4.795923, exp(-4.795923) =
  // 0.00826337, so the population term is 1 / 0.99173663 = 1.0083322: 1.3140686e14.
  EXPECT_NEAR(RamanIntensityFactor(1000, 500, 300), 1.3140686e14, 1e-6 * 1.3140686e14);
  // The population term barely counts for a high band in the cold: 785 nm (12738.854 cm-1),
  // 3000 cm-1 at 77 K: 9738.854^4 / 3000 = 2.9985416e12.
  EXPECT_NEAR(RamanIntensityFactor(3000, 785, 77), 2.9985416e12, 1e-6 * 2.9985416e12);
  // And dominates for a low band in the heat: x = 1.438777 / 5000 = 2.877554e-4, 1 / (1 -
  // exp(-x)) = 1/x + 1/2 + x/12 = 3475.6737; 1064 nm: (9398.4962 - 1)^4 = 7.7991746e15.
  EXPECT_NEAR(RamanIntensityFactor(1, 1064, 5000), 2.7107386e19, 1e-6 * 2.7107386e19);
}

TEST(RamanIntensity, BandsAtOrAboveTheLaserAndImaginaryOnes) {
  // 2000 nm is 5000 cm-1: a band there or above has no Stokes line.
  EXPECT_EQ(RamanIntensityFactor(5000, 2000, 298.15), 0.0);
  EXPECT_EQ(RamanIntensityFactor(6000, 2000, 298.15), 0.0);
  EXPECT_EQ(RamanIntensityFactor(0, 532, 298.15), 0.0);
  EXPECT_GT(RamanIntensityFactor(4999, 2000, 298.15), 0.0);
  // An imaginary band kept on request counts by its magnitude.
  EXPECT_EQ(RamanIntensityFactor(-800, 532, 298.15), RamanIntensityFactor(800, 532, 298.15));
}

TEST(RamanIntensity, SticksTakeTheirFactorAndThoseBeyondTheLaserAreLeftOut) {
  std::vector<Stick> sticks;
  sticks.push_back({1, 1000, 2.0, 1});
  sticks.push_back({2, 6000, 5.0, 1});
  sticks.push_back({3, 3000, 0.5, 0.25});
  EXPECT_EQ(ToRamanIntensities(sticks, 2000, 300), 1);
  ASSERT_EQ(sticks.size(), 2u);
  EXPECT_EQ(sticks[0].mode, 1);
  EXPECT_DOUBLE_EQ(sticks[0].strength, 2.0 * RamanIntensityFactor(1000, 2000, 300));
  EXPECT_EQ(sticks[1].mode, 3);
  EXPECT_DOUBLE_EQ(sticks[1].strength, 0.5 * RamanIntensityFactor(3000, 2000, 300));
  EXPECT_EQ(sticks[1].weight, 0.25);
}

}  // namespace
}  // namespace nmv
