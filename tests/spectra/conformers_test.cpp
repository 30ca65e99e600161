// Conformer energies from output files and their Boltzmann populations.
#include "spectra/conformers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/errors.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

TEST(Conformers, BoltzmannWeightsFollowTheEnergyDifferences) {
  // 1 kcal/mol = 1/627.5095 hartree; at 298.15 K the ratio is exp(-1/(0.0019872 * 298.15)).
  const double dE = 1 / 627.5094740631;
  // Two conformers one kcal/mol apart; with k in kcal/(mol K) the expected ratio w1/w0 is
  // exp(-1/0.5925), about 0.185.
  const auto w = BoltzmannWeights({-100.0, -100.0 + dE}, 298.15);
  const double ratio = std::exp(-1 / (0.00198720425864 * 298.15));
  EXPECT_NEAR(w[1] / w[0], ratio, 1e-6);
  // The weights are normalised, so any pair sums to one.
  EXPECT_NEAR(w[0] + w[1], 1.0, 1e-15);
  // Equal energies share equally; a hot ensemble evens out.
  EXPECT_NEAR(BoltzmannWeights({-5, -5, -5}, 10)[2], 1.0 / 3, 1e-15);
  // At 3000 K kT is ten times larger, so the higher conformer gains weight.
  EXPECT_GT(BoltzmannWeights({-100.0, -100.0 + dE}, 3000)[1], w[1]);
  // A temperature of zero is refused rather than dividing by it.
  EXPECT_THROW(BoltzmannWeights({-1}, 0), std::invalid_argument);
  // Given weights are divided by their sum: 1/(1+3) = 0.25 and 3/4 = 0.75.
  EXPECT_EQ(NormalisedWeights({1, 3}), (std::vector<double>{0.25, 0.75}));
  // A negative weight, or a sum of zero, is refused.
  EXPECT_THROW(NormalisedWeights({1, -1}), std::invalid_argument);
  EXPECT_THROW(NormalisedWeights({0, 0}), std::invalid_argument);
}

TEST(Conformers, EnergiesAreTheLastOfTheirKindInTheFile) {
  test::TempDir dir;
  // Two SCF lines: the later one (-230.123456789) must win over the first.
  test::WriteFile(dir.file("g.log"),
                  " SCF Done:  E(RB3LYP) =  -230.100000000     A.U. after   12 cycles\n"
                  " SCF Done:  E(RB3LYP) =  -230.123456789     A.U. after    8 cycles\n"
                  " Sum of electronic and thermal Free Energies=         -230.012345\n");
  test::WriteFile(dir.file("o.out"),
                  "FINAL SINGLE POINT ENERGY      -382.308261\n"
                  "Final Gibbs free energy         ...   -382.187754 Eh\n");
  test::WriteFile(dir.file("none.log"), "nothing here\n");
  // Asterisks where a number belongs must raise a LoadError naming file, line and column.
  test::WriteFile(dir.file("bad.log"), " Sum of electronic and thermal Free Energies=  ****\n");
  EXPECT_DOUBLE_EQ(*ReadEnergy(dir.file("g.log"), EnergyKind::Scf), -230.123456789);
  EXPECT_DOUBLE_EQ(*ReadEnergy(dir.file("g.log"), EnergyKind::FreeEnergy), -230.012345);
  EXPECT_DOUBLE_EQ(*ReadEnergy(dir.file("o.out"), EnergyKind::Scf), -382.308261);
  EXPECT_DOUBLE_EQ(*ReadEnergy(dir.file("o.out"), EnergyKind::FreeEnergy), -382.187754);
  // A file with no matching line yields an empty result instead of throwing.
  EXPECT_FALSE(ReadEnergy(dir.file("none.log"), EnergyKind::FreeEnergy));
  try {
    ReadEnergy(dir.file("bad.log"), EnergyKind::FreeEnergy);
    ADD_FAILURE();
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("bad.log:1:48: expected an energy"), std::string::npos)
        << e.what();
  }
  const std::string corpus = test::CorpusDir();
  // The corpus checks run only when a corpus directory is configured.
  if (corpus.empty()) GTEST_SKIP() << "corpus absent";
  EXPECT_DOUBLE_EQ(*ReadEnergy(corpus + "/g09_formaldehyde_vcd.out", EnergyKind::FreeEnergy),
                   -113.210438);
  EXPECT_DOUBLE_EQ(*ReadEnergy(corpus + "/g09_formaldehyde_vcd.out", EnergyKind::Scf),
                   -113.217409254);
}

TEST(Conformers, TableShowsRelativeEnergiesAndWeights) {
  // Energies are shown relative to the lowest; 0.0016 hartree gives 1.004 in kcal/mol and 4.201 in
  // kJ/mol, and the weights appear as percentages.
  const std::string t = ConformerTable({{"a.log", -100.0, 0.8}, {"b.log", -100.0 + 0.0016, 0.2}});
  EXPECT_NE(t.find("weight/%"), std::string::npos);
  EXPECT_NE(t.find("      0.000        0.000     80.00  a.log"), std::string::npos) << t;
  EXPECT_NE(t.find("      1.004        4.201     20.00  b.log"), std::string::npos) << t;
}

}  // namespace
}  // namespace nmv
