// Mode overlaps and their assignment: a model against itself and against turned, reordered,
// relabelled copies; the divinylbenzene runs of four programs against each other.
#include "vibrations/mode_overlap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>

#include "load/load_pipeline.h"
#include "readers/format_detection.h"
#include "tests/test_support.h"
#include "vibrations/atom_masses.h"

namespace nmv {
namespace {

// A molecule of n atoms (carbon and hydrogen, random positions) with 3n modes that are
// orthonormal in mass-weighted coordinates, frequencies 100, 200, ... cm-1.
MoleculeModel randomModel(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-3.0, 3.0);
  MoleculeModel m;
  AllocateModel(m, n, 3 * n);
  m.AtomCount = n;
  m.ModeCount = 3 * n;
  for (int a = 1; a <= n; ++a) {
    const bool carbon = a % 3 != 0;
    m.AtomSymbol[a] = carbon ? " C" : " H";
    m.AtomMass[a] = carbon ? 12.0f : 1.00782503f;
    for (int k = 1; k <= 3; ++k) m.Coords[a][k] = static_cast<float>(u(rng));
  }
  const int dim = 3 * n;
  std::vector<std::vector<double>> q;
  for (int k = 0; k < dim; ++k) {
    std::vector<double> v(dim);
    for (double& x : v) x = u(rng);
    for (const auto& w : q) {
      double dot = 0;
      for (int i = 0; i < dim; ++i) dot += v[i] * w[i];
      for (int i = 0; i < dim; ++i) v[i] -= dot * w[i];
    }
    double len = 0;
    for (double x : v) len += x * x;
    for (double& x : v) x /= std::sqrt(len);
    q.push_back(v);
  }
  for (int k = 1; k <= dim; ++k) {
    m.Freq[k] = 100.0f * k;
    for (int i = 0; i < dim; ++i)
      m.CartDisp[i + 1][k] = static_cast<float>(q[k - 1][i] / std::sqrt(m.AtomMass[i / 3 + 1]));
  }
  return m;
}

// The model turned by 90 degrees about z (x, y -> -y, x), moved, its atoms listed in reverse
// and every other mode's sign flipped.
MoleculeModel turnedReversedCopy(const MoleculeModel& a) {
  MoleculeModel b = a;
  const int n = a.AtomCount;
  for (int j = 1; j <= n; ++j) {
    const int i = n + 1 - j;  // atom j of B is atom i of A
    b.AtomSymbol[j] = a.AtomSymbol[i];
    b.AtomMass[j] = a.AtomMass[i];
    b.Coords[j][1] = -a.Coords[i][2] + 4.0f;
    b.Coords[j][2] = a.Coords[i][1] - 1.0f;
    b.Coords[j][3] = a.Coords[i][3] + 2.0f;
    for (int k = 1; k <= a.ModeCount; ++k) {
      const float sign = k % 2 == 0 ? -1.0f : 1.0f;
      const auto d = [&](int axis) { return a.CartDisp[3 * (i - 1) + axis][k]; };
      b.CartDisp[3 * (j - 1) + 1][k] = sign * -d(2);
      b.CartDisp[3 * (j - 1) + 2][k] = sign * d(1);
      b.CartDisp[3 * (j - 1) + 3][k] = sign * d(3);
    }
  }
  return b;
}

// Mixes modes j and k of the model by `angle`: (cos, sin; -sin, cos).
void mixModes(MoleculeModel& m, int j, int k, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  for (int i = 1; i <= m.CoordCount; ++i) {
    const double x = m.CartDisp[i][j], y = m.CartDisp[i][k];
    m.CartDisp[i][j] = static_cast<float>(c * x + s * y);
    m.CartDisp[i][k] = static_cast<float>(-s * x + c * y);
  }
}

TEST(ModeOverlap, AModelAgainstItselfIsTheIdentityWithOverlapsOfOne) {
  const MoleculeModel a = randomModel(7, 1);
  const ModeComparison c = CompareModes(a, a);
  ASSERT_EQ(c.overlap.rows, 21);
  ASSERT_EQ(c.overlap.cols, 21);
  for (int k = 0; k < 21; ++k) {
    EXPECT_EQ(c.modeOfB[k], k);
    EXPECT_NEAR(c.overlap.at(k, k), 1.0, 1e-6);
    for (int l = 0; l < 21; ++l) {
      if (l != k) {
        EXPECT_NEAR(c.overlap.at(k, l), 0.0, 1e-5);
      }
    }
  }
  EXPECT_FALSE(c.alignment.reordered);
  EXPECT_NEAR(c.alignment.fit.rmsd, 0, 1e-6);
}

TEST(ModeOverlap, ATurnedReorderedCopyWithOtherSignsIsStillTheIdentity) {
  const MoleculeModel a = randomModel(9, 2);
  const ModeComparison c = CompareModes(a, turnedReversedCopy(a));
  EXPECT_TRUE(c.alignment.reordered);
  for (int j = 1; j <= 9; ++j) EXPECT_EQ(c.alignment.atomOfB[9 - j], j - 1);
  for (int k = 0; k < 27; ++k) {
    EXPECT_EQ(c.modeOfB[k], k);
    EXPECT_NEAR(c.overlap.at(k, k), 1.0, 1e-5) << "mode " << k + 1;
  }
}

TEST(ModeOverlap, ModesThatChangedPlaceOrMixedAreFollowed) {
  const MoleculeModel a = randomModel(6, 3);
  MoleculeModel b = a;
  // B lists A's modes 3 and 5 the other way round, mixes 7 with 8 by 30 degrees (overlap
  // cos 30 = 0.866) and 10 with 11 by 40 degrees (cos 40 = 0.766, under the mark).
  for (int i = 1; i <= b.CoordCount; ++i) std::swap(b.CartDisp[i][3], b.CartDisp[i][5]);
  std::swap(b.Freq[3], b.Freq[5]);
  mixModes(b, 7, 8, 30 * M_PI / 180);
  mixModes(b, 10, 11, 40 * M_PI / 180);
  const ModeComparison c = CompareModes(a, b);
  EXPECT_EQ(c.modeOfB[2], 4);
  EXPECT_EQ(c.modeOfB[4], 2);
  EXPECT_EQ(c.modeOfB[6], 6);
  EXPECT_EQ(c.modeOfB[7], 7);
  EXPECT_NEAR(c.overlap.at(6, 6), std::cos(30 * M_PI / 180), 1e-5);
  EXPECT_NEAR(c.overlap.at(6, 7), std::sin(30 * M_PI / 180), 1e-5);
  EXPECT_NEAR(c.overlap.at(9, 9), std::cos(40 * M_PI / 180), 1e-5);

  const std::vector<ModePair> pairs = ModePairs(c);
  ASSERT_EQ(pairs.size(), 18u);
  EXPECT_EQ(pairs[2].modeB, 5);
  EXPECT_DOUBLE_EQ(pairs[2].freqB, 300);  // B's mode 5 holds A's mode 3 and its frequency
  const PairSummary s = SummaryOf(pairs);
  EXPECT_EQ(s.pairs, 18);
  EXPECT_EQ(s.reordered, 2);
  EXPECT_EQ(s.low, 2);
  EXPECT_NEAR(s.lowest, std::cos(40 * M_PI / 180), 1e-5);
  EXPECT_TRUE(pairs[9].Low());
  EXPECT_FALSE(pairs[6].Low());
}

TEST(ModeOverlap, FewerModesInBLeaveModesOfAUnpaired) {
  const MoleculeModel a = randomModel(5, 4);
  MoleculeModel b = a;
  // B holds A's modes 7..15 only, as a program that leaves out translations and rotations.
  for (int k = 7; k <= 15; ++k) {
    b.Freq[k - 6] = a.Freq[k];
    for (int i = 1; i <= b.CoordCount; ++i) b.CartDisp[i][k - 6] = a.CartDisp[i][k];
  }
  b.ModeCount = 9;
  const ModeComparison c = CompareModes(a, b);
  ASSERT_EQ(c.modeOfB.size(), 15u);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(c.modeOfB[k], -1);
  for (int k = 6; k < 15; ++k) EXPECT_EQ(c.modeOfB[k], k - 6);
  const std::vector<ModePair> pairs = ModePairs(c);
  ASSERT_EQ(pairs.size(), 15u);
  EXPECT_FALSE(pairs[0].Paired());
  EXPECT_FALSE(pairs[0].Low());
  EXPECT_EQ(SummaryOf(pairs).pairs, 9);

  // The other way round, B's modes left over are listed after A's.
  const std::vector<ModePair> back = ModePairs(CompareModes(b, a));
  ASSERT_EQ(back.size(), 15u);
  EXPECT_EQ(back[9].modeA, 0);
  EXPECT_EQ(back[9].modeB, 1);
}

TEST(ModeOverlap, ModesAreMassWeightedAndNormalised) {
  MoleculeModel m;
  AllocateModel(m, 2, 2);
  m.AtomCount = 2;
  m.ModeCount = 2;
  m.AtomMass[1] = 1;
  m.AtomMass[2] = 4;
  m.CartDisp[1][1] = 3;  // atom 1, x
  m.CartDisp[4][1] = 2;  // atom 2, x: sqrt(4) * 2 = 4 against 3
  const std::vector<double> q = MassWeightedModes(m);
  ASSERT_EQ(q.size(), 12u);
  EXPECT_NEAR(q[0], 0.6, 1e-12);
  EXPECT_NEAR(q[3], 0.8, 1e-12);
  for (int i = 6; i < 12; ++i) EXPECT_EQ(q[i], 0.0);  // a mode that does not move stays zero
  // Files that give no masses: the element's, by atomic number or by symbol.
  m.AtomMass[2] = 0;
  EXPECT_THROW(MassWeightedModes(m), std::invalid_argument);
  m.AtomSymbol[2] = "H ";
  EXPECT_NEAR(AtomMassOf(m, 2), 1.008, 1e-9);
  m.AtomSymbol[2] = "Cl";
  EXPECT_NEAR(AtomMassOf(m, 2), 35.453, 1e-9);
  m.AtomTypeIsAtomicNumber = true;
  m.AtomType[2] = 6;
  EXPECT_NEAR(AtomMassOf(m, 2), 12.011, 1e-9);
}

TEST(ModeOverlap, FilesWithoutModesAreRefused) {
  MoleculeModel none;
  AllocateModel(none, 1, 0);
  none.AtomCount = 1;
  none.AtomMass[1] = 1;
  EXPECT_THROW(CompareModes(none, none), std::invalid_argument);
}

// Divinylbenzene (B3LYP) from Gaussian 16, ORCA 6, Q-Chem 5.4, NWChem 7 and the Gaussian 16
// checkpoint, each against the Gaussian 16 output: the same molecule from programs that orient
// it and print its modes differently.
TEST(ModeOverlap, DivinylbenzeneFromOtherProgramsIsNearlyTheIdentity) {
  const std::string dir = test::CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "corpus absent";
  test::TempDir out;
  auto load = [&](const std::string& name) {
    MoleculeModel m;
    TForm2State form;
    form.CheckedFormat = DetectFormat(dir + "/" + name).value();
    CollectingDialog user;
    LoadOptions options;
    options.outputDir = out.path();
    LoadAndReport(dir + "/" + name, m, form, TspectraformState{}, user, options);
    return m;
  };
  const MoleculeModel g16 = load("g16_dvb_ir_hpmodes.out");
  ASSERT_EQ(g16.ModeCount, 54);
  struct Case {
    std::string file;
    int maxReordered;
    double minLowest;
  };
  for (const Case& k :
       {Case{"g16_dvb_ir_hpmodes.out", 0, 0.999}, Case{"fchk16_dvb_ir.fchk", 0, 0.99},
        Case{"orca60_dvb_ir.out", 0, 0.99}, Case{"qchem54_dvb_ir.out", 0, 0.99},
        Case{"nwchem70_dvb_ir.out", 2, 0.99}}) {
    const MoleculeModel other = load(k.file);
    const std::vector<ModePair> pairs = ModePairs(CompareModes(g16, other));
    const PairSummary s = SummaryOf(pairs);
    EXPECT_EQ(s.pairs, 54) << k.file;
    EXPECT_LE(s.reordered, k.maxReordered) << k.file;
    EXPECT_GE(s.lowest, k.minLowest) << k.file;
    std::cout << k.file << ": " << s.reordered << " of " << s.pairs
              << " pairs not in order, lowest overlap " << s.lowest << ", mean " << s.meanOverlap
              << ", largest frequency difference " << s.maxFreqDifference << " cm-1\n";
  }
}

}  // namespace
}  // namespace nmv
