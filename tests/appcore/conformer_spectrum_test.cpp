// Conformer weights and laser intensities for a band spectrum.
#include "appcore/conformer_spectrum.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/test_support.h"

namespace nmv {
namespace {

// Three calls in turn: energies read from the files set the weights; given weights {1, 3} are
// normalised to 1/4 and 3/4; a call with neither keeps the 3/4 it had.
TEST(ConformerSpectrum, WeightsFromEnergiesOrGivenOrLeftAsTheyAre) {
  test::TempDir dir;
  test::WriteFile(dir.file("a.log"), " SCF Done:  E(RB3LYP) =  -100.000000000     A.U.\n");
  test::WriteFile(dir.file("b.log"), " SCF Done:  E(RB3LYP) =  -100.001000000     A.U.\n");
  test::WriteFile(dir.file("c.log"), "no energy here\n");
  std::vector<Conformer> c = {{dir.file("a.log"), std::nullopt, 1},
                              {dir.file("b.log"), std::nullopt, 1}};
  // At 298.15 K the 0.001 difference between the two SCF energies gives b.log the larger share,
  // and the two weights sum to 1.
  WeighConformers(c, EnergyKind::Scf, {}, 298.15);
  ASSERT_TRUE(c[1].energy.has_value());
  EXPECT_NEAR(*c[1].energy, -100.001, 1e-9);
  EXPECT_GT(c[1].weight, c[0].weight);  // the lower energy
  EXPECT_NEAR(c[0].weight + c[1].weight, 1, 1e-12);

  WeighConformers(c, std::nullopt, {1, 3}, 298.15);
  EXPECT_DOUBLE_EQ(c[0].weight, 0.25);
  EXPECT_DOUBLE_EQ(c[1].weight, 0.75);
  // With no energy kind and no weights, the call returns with the weights from the call before.
  WeighConformers(c, std::nullopt, {}, 298.15);
  EXPECT_DOUBLE_EQ(c[1].weight, 0.75);

  c.push_back({dir.file("c.log"), std::nullopt, 1});
  try {
    // c.log has no SCF line. The error names that file and not the ones that read, and the weights
    // from before stay as they were (checked after the catch).
    WeighConformers(c, EnergyKind::Scf, {}, 298.15);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("c.log"), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find("a.log"), std::string::npos) << e.what();
  }
  EXPECT_DOUBLE_EQ(c[1].weight, 0.75);
}

TEST(ConformerSpectrum, TheLaserLeavesOutModesBeyondItsWavenumber) {
  ModeStrengths s;
  s.kind = SpectrumKind::Raman;
  s.sticks = {{1, 1000, 5, 1}, {2, 30000, 5, 1}};
  // A 500 nm laser is 1e7 / 500 = 20000 cm-1, so the 30000 cm-1 stick is dropped and one warning
  // counts it, while the 1000 cm-1 stick stays.
  ToLaserIntensities(s, 500, 298.15);  // 20000 cm-1
  ASSERT_EQ(s.warnings.size(), 1u);
  EXPECT_EQ(s.warnings[0], "1 mode(s) at or above the laser's wavenumber left out");
  BandSpectrumResult r;
  // The stick label carries the laser's wavelength and the temperature as given.
  LabelLaserIntensities(r, 532, 298.15);
  EXPECT_EQ(r.stickLabel, "Raman intensity (laser 532 nm; 298.15 K)");
}

}  // namespace
}  // namespace nmv
