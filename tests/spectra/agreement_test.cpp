// Overlap of curves and the fit of the frequency scale factor.
#include "spectra/agreement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nmv {
namespace {

TEST(Agreement, OverlapIsANormalisedSimilarity) {
  const std::vector<double> a = {0, 1, 3, 1, 0}, b = {0, 2, 6, 2, 0}, neg = {0, -1, -3, -1, 0};
  EXPECT_NEAR(Overlap(a, b), 1.0, 1e-15);
  EXPECT_NEAR(Overlap(a, neg), -1.0, 1e-15);
  EXPECT_EQ(Overlap(a, {0, 0, 0, 0, 0}), 0.0);
  EXPECT_NEAR(Overlap({1, 0}, {0, 1}), 0.0, 1e-15);
  // Points the measurement does not cover (NaN) do not count.
  EXPECT_NEAR(Overlap({1, 2, 100}, {2, 4, NAN}), 1.0, 1e-15);
}

// A VCD-like stick set: bands of both signs.
std::vector<Stick> sticks() {
  return {
      {1, 1000, 40, 1}, {2, 1100, -25, 1}, {3, 1240, 60, 1}, {4, 1300, -10, 1}, {5, 1450, 35, 1}};
}

TEST(Agreement, FitFindsTheScaleFactorThatMadeTheMeasurement) {
  BroadeningSettings s;
  s.kind = SpectrumKind::Vcd;
  s.fwhm = 12;
  s.from = 800;
  s.to = 1600;
  s.step = 0.5;
  for (double truth : {0.9612, 0.975, 1.0137}) {
    BroadeningSettings m = s;
    m.scale = truth;
    const std::vector<double> measured = BroadenSticks(sticks(), m);
    const ScaleFit fit = FitScaleFactor(sticks(), s, measured);
    EXPECT_NEAR(fit.scale, truth, 2e-5) << truth;
    EXPECT_NEAR(fit.overlap, 1.0, 1e-6) << truth;
    // Deterministic: the same inputs give the same answer to the last bit.
    const ScaleFit again = FitScaleFactor(sticks(), s, measured);
    EXPECT_EQ(again.scale, fit.scale);
    EXPECT_EQ(again.evaluations, fit.evaluations);
  }
  // A band measured below the interval is best matched at the interval's lower end.
  BroadeningSettings m = s;
  m.scale = 0.90;
  const std::vector<Stick> one = {{1, 1000, 40, 1}};
  const ScaleFit fit = FitScaleFactor(one, s, BroadenSticks(one, m), 0.94, 1.02);
  EXPECT_NEAR(fit.scale, 0.94, 1e-5);
  EXPECT_LT(fit.overlap, 1.0);
  EXPECT_THROW(FitScaleFactor(sticks(), s, BroadenSticks(sticks(), m), 1.1, 1.0),
               std::invalid_argument);
  EXPECT_THROW(FitScaleFactor(sticks(), s, {1, 2, 3}), std::invalid_argument);
}

}  // namespace
}  // namespace nmv
