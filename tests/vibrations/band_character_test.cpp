// Band character: molecules whose modes are known, and the corpus formaldehyde.
#include "vibrations/band_character.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "load/load_pipeline.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

struct Atom {
  const char* symbol;
  double x, y, z;
};
using Disp = std::vector<std::array<double, 3>>;

// The atoms, the bonds (in both neighbour lists, as the bond search enters them) and one mode
// per displacement list.
MoleculeModel molecule(const std::vector<Atom>& atoms,
                       const std::vector<std::pair<int, int>>& bonds,
                       const std::vector<Disp>& modes) {
  MoleculeModel m;
  const int n = static_cast<int>(atoms.size());
  const int k = static_cast<int>(modes.size());
  AllocateModel(m, n, k);
  m.AtomCount = n;
  m.ModeCount = k;
  for (int i = 1; i <= n; ++i) {
    const Atom& a = atoms[static_cast<std::size_t>(i - 1)];
    m.AtomSymbol[i] = std::string(a.symbol).size() == 1 ? std::string(" ") + a.symbol : a.symbol;
    m.Coords[i][1] = static_cast<float>(a.x);
    m.Coords[i][2] = static_cast<float>(a.y);
    m.Coords[i][3] = static_cast<float>(a.z);
  }
  for (auto [a, b] : bonds) {
    m.Neighbours[a][++m.NeighbourCount[a]] = b;
    m.Neighbours[b][++m.NeighbourCount[b]] = a;
  }
  for (int mode = 1; mode <= k; ++mode)
    for (int i = 1; i <= n; ++i)
      for (int a = 1; a <= 3; ++a)
        m.CartDisp[3 * i - 3 + a][mode] = static_cast<float>(modes[static_cast<std::size_t>(
            mode - 1)][static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(a - 1)]);
  return m;
}

// Water in the xy plane, H at (+-0.757, 0.586): unit bond vectors (+-0.791, 0.612), the unit
// vectors at right angles to them in the plane, pointing to the other H, (-+0.612, 0.791).
// The H displacements of the three modes with the oxygen's recoil (masses 16 and 1).
MoleculeModel water() {
  const double bx = 0.791, by = 0.612;
  auto recoil = [](double hx1, double hy1, double hx2, double hy2) {
    return std::array<double, 3>{-(hx1 + hx2) / 16, -(hy1 + hy2) / 16, 0};
  };
  const Disp symmetric = {recoil(bx, by, -bx, by), {bx, by, 0}, {-bx, by, 0}};
  const Disp antisymmetric = {recoil(bx, by, bx, -by), {bx, by, 0}, {bx, -by, 0}};
  const Disp bend = {recoil(-by, bx, by, bx), {-by, bx, 0}, {by, bx, 0}};
  return molecule({{"O", 0, 0, 0}, {"H", 0.757, 0.586, 0}, {"H", -0.757, 0.586, 0}},
                  {{1, 2}, {1, 3}}, {symmetric, antisymmetric, bend});
}

TEST(BandCharacter, DiatomicIsAllStretch) {
  const MoleculeModel m =
      molecule({{"C", 0, 0, 0}, {"O", 0, 0, 1.128}}, {{1, 2}}, {{{0, 0, -0.43}, {0, 0, 0.32}}});
  const auto c = BandCharacter(m, 1);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].label, "C1-O2 stretch");
  EXPECT_EQ(c[0].kind, InternalKind::Stretch);
  EXPECT_NEAR(c[0].percent, 100, 1e-9);
  EXPECT_EQ(BandCharacterText(c), "C1-O2 stretch 100 %");
}

TEST(BandCharacter, WaterStretchesAndBend) {
  const MoleculeModel m = water();
  struct Case {
    int mode;
    const char* top;
    double atLeast;
  };
  for (const Case& c : {Case{1, "O-H stretch (2)", 90}, Case{2, "O-H stretch (2)", 99},
                        Case{3, "H2-O1-H3 bend", 90}}) {
    SCOPED_TRACE(c.mode);
    const auto b = BandCharacter(m, c.mode);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b[0].label, c.top);
    EXPECT_GE(b[0].percent, c.atLeast);
    double sum = 0;
    for (const auto& x : b) sum += x.percent;
    EXPECT_NEAR(sum, 100, 1e-9);
  }
  const auto stretch = BandCharacter(m, 2);
  ASSERT_EQ(stretch[0].atoms.size(), 2u);
  EXPECT_EQ(stretch[0].atoms[0], (std::vector<int>{1, 2}));
  EXPECT_EQ(stretch[0].atoms[1], (std::vector<int>{1, 3}));
  EXPECT_EQ(BandCharacterText(stretch, 1), "O-H stretch (2) 100 %");
}

TEST(BandCharacter, UnequalMotionIsNotSummed) {
  // One H pulled along its bond, the other still: one stretch, not the pair.
  const MoleculeModel m =
      molecule({{"O", 0, 0, 0}, {"H", 0.757, 0.586, 0}, {"H", -0.757, 0.586, 0}}, {{1, 2}, {1, 3}},
               {{{0, 0, 0}, {0.791, 0.612, 0}, {0, 0, 0}}});
  const auto b = BandCharacter(m, 1);
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(b[0].label, "O1-H2 stretch");
  EXPECT_EQ(b[0].atoms.size(), 1u);
}

TEST(BandCharacter, SetsOfOnePatternAreNamedByTheirFirstMember) {
  // Two waters of different O-H lengths, every H pulled out along its bond: two sets of O-H
  // stretches, which the pattern alone would not tell apart.
  const double bx = 0.791, by = 0.612;
  const MoleculeModel m =
      molecule({{"O", 0, 0, 0},
                {"H", 0.757, 0.586, 0},
                {"H", -0.757, 0.586, 0},
                {"O", 0, 0, 5},
                {"H", 0.8, 0.62, 5},
                {"H", -0.8, 0.62, 5}},
               {{1, 2}, {1, 3}, {4, 5}, {4, 6}},
               {{{0, 0, 0}, {bx, by, 0}, {-bx, by, 0}, {0, 0, 0}, {bx, by, 0}, {-bx, by, 0}}});
  const auto b = BandCharacter(m, 1);
  ASSERT_GE(b.size(), 2u);
  std::vector<std::string> labels = {b[0].label, b[1].label};
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"O1-H2 stretch (2)", "O4-H5 stretch (2)"}));
  EXPECT_NEAR(b[0].percent, 50, 0.5);
}

TEST(BandCharacter, OutOfPlaneModesArePlanarWagsAndTorsions) {
  // Formaldehyde in the xy plane: carbon up, the rest down (centre of mass still).
  const MoleculeModel h2co =
      molecule({{"C", 0, 0, 0}, {"O", 0, 1.2, 0}, {"H", 0.94, -0.54, 0}, {"H", -0.94, -0.54, 0}},
               {{1, 2}, {1, 3}, {1, 4}}, {{{0, 0, 0.3}, {0, 0, -0.1}, {0, 0, -0.6}, {0, 0, -0.6}}});
  const auto wag = BandCharacter(h2co, 1);
  ASSERT_FALSE(wag.empty());
  EXPECT_EQ(wag[0].label, "C1 wag");
  EXPECT_NEAR(wag[0].percent, 100, 1e-3);

  // Ethylene twisted about C=C: the H of one end up and down, those of the other the other way.
  const MoleculeModel c2h4 =
      molecule({{"C", 0, 0.667, 0},
                {"C", 0, -0.667, 0},
                {"H", 0.923, 1.238, 0},
                {"H", -0.923, 1.238, 0},
                {"H", 0.923, -1.238, 0},
                {"H", -0.923, -1.238, 0}},
               {{1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}},
               {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0.5}, {0, 0, -0.5}, {0, 0, -0.5}, {0, 0, 0.5}}});
  const auto twist = BandCharacter(c2h4, 1);
  ASSERT_FALSE(twist.empty());
  EXPECT_EQ(twist[0].label, "C1-C2 torsion");
  EXPECT_GT(twist[0].percent, 50);
  for (const auto& b : twist) {
    if (b.kind == InternalKind::Stretch || b.kind == InternalKind::Bend) {
      EXPECT_LT(b.percent, 1e-3) << b.label;
    }
  }
}

TEST(BandCharacter, NoInternalMotionGivesNothing) {
  // A translation and a rotation of water, and a mode the file left unknown.
  MoleculeModel m = water();
  for (int i = 1; i <= 3; ++i) {
    m.CartDisp[3 * i - 2][1] = 0.5f;
    m.CartDisp[3 * i - 1][1] = m.CartDisp[3 * i][1] = 0;
    m.CartDisp[3 * i - 2][2] = 0;
    m.CartDisp[3 * i - 1][2] = 0;
    m.CartDisp[3 * i][2] = m.Coords[i][1];  // a turn about y: dz = x
  }
  m.CartDisp[1][3] = kUnknownValue;
  for (int mode = 1; mode <= 3; ++mode) {
    SCOPED_TRACE(mode);
    EXPECT_TRUE(BandCharacter(m, mode).empty());
  }
  EXPECT_EQ(BandCharacterText({}), "");
  EXPECT_TRUE(BandCharacter(m, 4).empty());
}

// Water turned about the out-of-plane axis through its centre of mass (masses of the rule:
// 15.999 and 1.008), plus `bend` times the water bend.
MoleculeModel turnedWater(double bend, float frequency) {
  MoleculeModel m = water();
  const double centreY = 2 * 1.008 * 0.586 / (15.999 + 2 * 1.008);
  for (int i = 1; i <= 3; ++i) {
    const double x = m.Coords[i][1], y = m.Coords[i][2] - centreY;
    m.CartDisp[3 * i - 2][1] = static_cast<float>(-y + bend * m.CartDisp[3 * i - 2][3]);
    m.CartDisp[3 * i - 1][1] = static_cast<float>(x + bend * m.CartDisp[3 * i - 1][3]);
    m.CartDisp[3 * i][1] = 0;
  }
  m.Freq[1] = frequency;
  return m;
}

// The share of the mass-weighted motion of mode 1 that the turn takes: the bend is at right
// angles to it (an in-plane symmetric motion against a turn about the plane's normal).
double turnShare(const MoleculeModel& m) {
  const MoleculeModel pure = turnedWater(0, 0);
  const double masses[] = {15.999, 1.008, 1.008};
  double turn = 0, moved = 0;
  for (int i = 1; i <= 3; ++i)
    for (int c = 1; c <= 3; ++c) {
      turn += masses[i - 1] * std::pow(pure.CartDisp[3 * i - 3 + c][1], 2);
      moved += masses[i - 1] * std::pow(m.CartDisp[3 * i - 3 + c][1], 2);
    }
  return turn / moved;
}

TEST(BandCharacter, RigidMotionsHaveNone) {
  // A pure turn at any frequency, and a turn with a little bend in it at a frequency near zero
  // (a program's noisy rotation): none. The same mixture at a vibration's frequency: its bend.
  const MoleculeModel pure = turnedWater(0, 250);
  EXPECT_TRUE(IsRigidMotion(pure, 1));
  EXPECT_TRUE(BandCharacter(pure, 1).empty());
  const double bend = 0.2;
  const MoleculeModel noisy = turnedWater(bend, 3.5f);
  const double share = turnShare(noisy);
  ASSERT_GT(share, 0.9);
  ASSERT_LT(share, 0.99);
  EXPECT_TRUE(IsRigidMotion(noisy, 1));
  EXPECT_TRUE(BandCharacter(noisy, 1).empty());
  EXPECT_EQ(BandCharacterTexts(noisy)[1], "");
  const MoleculeModel vibration = turnedWater(bend, 1595);
  EXPECT_FALSE(IsRigidMotion(vibration, 1));
  const auto b = BandCharacter(vibration, 1);
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(b[0].label, "H2-O1-H3 bend");
  // The water's own modes are vibrations.
  const MoleculeModel w = water();
  for (int mode = 1; mode <= 3; ++mode) EXPECT_FALSE(IsRigidMotion(w, mode)) << mode;
}

TEST(BandCharacter, IsotopesNameTheirCoordinates) {
  // Heavy water: the stretches are O-D stretches, the bend D-O-D; HDO and 13C name their atoms.
  MoleculeModel d2o = water();
  d2o.AtomMass[2] = d2o.AtomMass[3] = 2.0141018f;
  EXPECT_EQ(BandCharacterText(BandCharacter(d2o, 2), 1), "O-D stretch (2) 100 %");
  EXPECT_EQ(BandCharacter(d2o, 3)[0].label, "D2-O1-D3 bend");
  MoleculeModel hdo = water();
  hdo.AtomMass[3] = 2.0141018f;
  const auto stretch = BandCharacter(hdo, 2);
  ASSERT_FALSE(stretch.empty());
  std::vector<std::string> labels;
  for (const auto& c : stretch) labels.push_back(c.label);
  EXPECT_NE(std::find(labels.begin(), labels.end(), "O1-D3 stretch"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "O1-H2 stretch"), labels.end());
  MoleculeModel co =
      molecule({{"C", 0, 0, 0}, {"O", 0, 0, 1.128}}, {{1, 2}}, {{{0, 0, -0.43}, {0, 0, 0.32}}});
  co.AtomMass[1] = 13.003355f;
  EXPECT_EQ(BandCharacter(co, 1)[0].label, "13C1-O2 stretch");
  const std::vector<InternalCoordinate> coords = MakeInternalCoordinates(co);
  ASSERT_FALSE(coords.empty());
  EXPECT_EQ(coords[0].pattern, "13C-O stretch");
}

TEST(BandCharacter, TextShowsTheLargestInWholePercent) {
  const std::vector<BandContribution> b = {{"C3-O8 stretch", InternalKind::Stretch, {{3, 8}}, 71.4},
                                           {"C3-C4-O8 bend", InternalKind::Bend, {{3, 4, 8}}, 12.5},
                                           {"C-H stretch (2)", InternalKind::Stretch, {}, 9.6},
                                           {"C3 wag", InternalKind::Wag, {}, 6.5}};
  EXPECT_EQ(BandCharacterText(b), "C3-O8 stretch 71 %, C3-C4-O8 bend 13 %, C-H stretch (2) 10 %");
  EXPECT_EQ(BandCharacterText(b, 1), "C3-O8 stretch 71 %");
  const auto texts = BandCharacterTexts(water());
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "");
  EXPECT_EQ(texts[2].rfind("O-H stretch (2) 100 %", 0), 0u) << texts[2];
}

TEST(BandCharacter, CorpusFormaldehydeCarbonylStretch) {
  const std::string corpus = test::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "corpus folder not present; formaldehyde not tested";
  test::TempDir dir;
  MoleculeModel m;
  TForm2State form;
  form.CheckedFormat = InputFormatId::Gaussian09;
  TspectraformState spectra;
  CollectingDialog user;
  LoadOptions options;
  options.outputDir = dir.path();
  ASSERT_TRUE(
      LoadAndReport(corpus + "/g09_formaldehyde_vcd.out", m, form, spectra, user, options).loaded);
  ASSERT_EQ(m.ModeCount, 6);
  // The file's modes (HF/3-21G): 1280 A" out of the plane, 1338 CH2 rock, 1548 C=O stretch (C
  // and O moving against each other, reduced mass 2.9), 1718 CH2 scissor, 3289 and 3411 C-H
  // stretches. Atoms C1, H2, H3, O4.
  struct Case {
    int mode;
    const char* top;
  };
  for (const Case& c :
       {Case{1, "C1 wag"}, Case{2, "O-C-H bend (2)"}, Case{3, "C1-O4 stretch"},
        Case{4, "H2-C1-H3 bend"}, Case{5, "C-H stretch (2)"}, Case{6, "C-H stretch (2)"}}) {
    const auto b = BandCharacter(m, c.mode);
    ASSERT_FALSE(b.empty()) << c.mode;
    EXPECT_EQ(b[0].label, c.top) << c.mode << ": " << BandCharacterText(b);
  }
  EXPECT_NEAR(BandCharacter(m, 1)[0].percent, 100, 0.5);  // planar: out of the plane is the wag
  EXPECT_GT(BandCharacter(m, 5)[0].percent, 95);
  EXPECT_GT(BandCharacter(m, 3)[0].percent, 70);  // mostly the C-O stretch
  // The C-O stretch has its largest share in the C=O stretching band.
  auto coShare = [&](int mode) {
    for (const auto& b : BandCharacter(m, mode))
      if (b.label == "C1-O4 stretch") return b.percent;
    return 0.0;
  };
  for (int k = 1; k <= 6; ++k) {
    if (k != 3) {
      EXPECT_LT(coShare(k), coShare(3)) << k;
    }
  }
}

// All modes at once (the texts of nmv info and the mode table, computed a block of modes at a
// time) give what each mode alone gives, on divinylbenzene's 54 modes and on random motions of
// its atoms, where sets of one pattern and like motion form by chance.
TEST(BandCharacter, AllModesAtOnceAgreeWithEachModeAlone) {
  const std::string corpus = test::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "corpus folder not present; divinylbenzene not tested";
  test::TempDir dir;
  MoleculeModel m;
  TForm2State form;
  form.CheckedFormat = InputFormatId::Gaussian09;
  CollectingDialog user;
  LoadOptions options;
  options.outputDir = dir.path();
  ASSERT_TRUE(
      LoadAndReport(corpus + "/g09_dvb_raman.out", m, form, TspectraformState{}, user, options)
          .loaded);
  ASSERT_EQ(m.ModeCount, 54);
  for (int round = 0; round < 2; ++round) {
    const auto coords = MakeInternalCoordinates(m);
    const auto texts = BandCharacterTexts(m, 4);
    ASSERT_EQ(texts.size(), 55u);
    int described = 0;
    for (int k = 1; k <= m.ModeCount; ++k) {
      EXPECT_EQ(texts[static_cast<std::size_t>(k)],
                BandCharacterText(BandCharacter(m, coords, k, kShownPercent), 4))
          << "mode " << k;
      described += !texts[static_cast<std::size_t>(k)].empty();
    }
    EXPECT_EQ(described, 54);
    // Random motions, a few of them equal so that like motions meet in sets.
    unsigned state = 12345;
    for (int r = 1; r <= 3 * m.AtomCount; ++r)
      for (int k = 1; k <= m.ModeCount; ++k) {
        state = state * 1103515245u + 12345u;
        m.CartDisp[r][k] = static_cast<float>((state >> 16) % 7) / 7.0f - 0.4f;
      }
  }
}

}  // namespace
}  // namespace nmv
