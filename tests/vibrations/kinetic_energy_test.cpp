// Relative kinetic energies: weighed by the one mass rule, ordered, and refused where they
// cannot be weighed.
#include "vibrations/kinetic_energy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "load/load_pipeline.h"
#include "tests/test_support.h"
#include "vibrations/isotopes.h"

namespace nmv {
namespace {

// Atoms of short type codes (as a Gaussian 98 log gives them), atom i moving by disp[i-1] in x.
MoleculeModel molecule(const std::vector<std::string>& symbols, const std::vector<int>& types,
                       const std::vector<float>& disp) {
  MoleculeModel m;
  const int n = static_cast<int>(symbols.size());
  AllocateModel(m, n, 1);
  m.AtomCount = n;
  m.ModeCount = 1;
  for (int i = 1; i <= n; ++i) {
    m.AtomSymbol[i] = symbols[static_cast<std::size_t>(i - 1)];
    m.AtomType[i] = types[static_cast<std::size_t>(i - 1)];
    m.CartDisp[3 * i - 2][1] = disp[static_cast<std::size_t>(i - 1)];
  }
  return m;
}

TEST(RelativeKineticEnergies, LargestFirstInPercentOfTheLargest) {
  // m d^2: C 12.011, H 1.008 * 4, O 15.999, H 1.008 * 16 = 16.128.
  MoleculeModel m = molecule({"C ", "H ", "O ", "H "}, {1, 4, 2, 4}, {1, 2, -1, 4});
  auto list = RelativeKineticEnergies(m, 1);
  ASSERT_EQ(list.size(), 4u);
  const int order[] = {4, 3, 1, 2};
  const double percent[] = {100, 100 * 15.999 / 16.128, 100 * 12.011 / 16.128,
                            100 * 4.032 / 16.128};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(list[k].atom, order[k]) << k;
    EXPECT_NEAR(list[k].percent, percent[k], 1e-4) << k;
  }
  // Equal energies keep the atom order; the file's masses weigh in.
  m.AtomMass[4] = 15.999f / 16;
  list = RelativeKineticEnergies(m, 1);
  EXPECT_EQ(list[0].atom, 3);
  EXPECT_EQ(list[1].atom, 4);
  EXPECT_FLOAT_EQ(list[1].percent, 100);
}

TEST(RelativeKineticEnergies, NothingMovingGivesZerosInAtomOrder) {
  const MoleculeModel m = molecule({"C ", "H ", "O "}, {1, 4, 2}, {0, 0, 0});
  const auto list = RelativeKineticEnergies(m, 1);
  ASSERT_EQ(list.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(list[static_cast<std::size_t>(k)].atom, k + 1);
    EXPECT_EQ(list[static_cast<std::size_t>(k)].percent, 0.0f);
  }
}

TEST(RelativeKineticEnergies, RefusesWhatCannotBeWeighed) {
  const MoleculeModel m = molecule({"C "}, {1}, {1});
  for (int mode : {0, 2, -1})
    EXPECT_THROW(RelativeKineticEnergies(m, mode), std::invalid_argument) << mode;
  // A dummy atom that stays put weighs nothing; one that moves cannot be weighed.
  MoleculeModel dummy = molecule({"C ", "X "}, {1, 0}, {1, 0});
  EXPECT_EQ(RelativeKineticEnergies(dummy, 1)[1].percent, 0.0f);
  dummy.CartDisp[4][1] = 1;
  try {
    RelativeKineticEnergies(dummy, 1);
    FAIL() << "expected std::invalid_argument";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Atom 2 (X) has no mass"), std::string::npos) << e.what();
  }
}

// Water from a checkpoint with its Hessian, deuterated: the new modes weighed with the masses of
// D2O. Each mode keeps its centre of mass, so m_O d_O = -(m_D d_D1 + m_D d_D2), and the shares
// follow from the masses the modes were made with; weighing D as 1 u (or the checkpoint's H)
// gives the oxygen twice its share.
TEST(RelativeKineticEnergies, HeavyWaterIsWeighedWithTheIsotopesMasses) {
  MoleculeModel m;
  TForm2State form;
  form.CheckedFormat = InputFormatId::Fchk;
  TspectraformState spectra;
  CollectingDialog user;
  test::TempDir dir;
  LoadOptions options;
  options.outputDir = dir.path();
  options.massChanges = ParseMassChanges("H=D");
  ASSERT_TRUE(LoadAndReport(test::SourceDir() + "/tests/data/fchk/water_hessian.fchk", m, form,
                            spectra, user, options)
                  .loaded);
  ASSERT_EQ(m.ModeCount, 3);
  const double masses[] = {15.99491461957, 2.01410177812, 2.01410177812};
  for (int k = 1; k <= 3; ++k) {
    double energy[3], largest = 0;
    for (int a = 0; a < 3; ++a) {
      double d2 = 0;
      for (int c = 1; c <= 3; ++c) d2 += std::pow(m.CartDisp[3 * a + c][k], 2);
      energy[a] = masses[a] * d2;
      largest = std::max(largest, energy[a]);
    }
    for (const KineticEnergyEntry& e : RelativeKineticEnergies(m, k))
      EXPECT_NEAR(e.percent, 100 * energy[e.atom - 1] / largest, 0.01) << "mode " << k;
  }
}

}  // namespace
}  // namespace nmv
