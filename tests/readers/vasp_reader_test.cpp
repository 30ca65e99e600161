// VASP OUTCAR reader through the load pipeline: the real OUTCAR, fixtures of the variants, broken
// input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "load/load_pipeline.h"
#include "model/elements.h"
#include "model/errors.h"
#include "tests/readers/reader_test_support.h"
#include "tests/test_support.h"
#include "vibrations/isotopes.h"

namespace nmv {
namespace {

using test::SplitLines;
using test::StartsWith;

constexpr InputFormatId kVasp = InputFormatId::Vasp;

std::string data(const std::string& name) {
  return test::DataFile("vasp/" + name);
}

// What the dynamical-matrix block of an OUTCAR says, parsed here independently of the reader.
struct Block {
  std::vector<double> freq;               // cm-1, "f/i=" negative
  std::vector<std::vector<double>> xyz;   // of the first mode, [ion][axis]
  std::vector<std::vector<double>> disp;  // [mode][3 ion + axis]
};

Block parseBlock(const std::string& text, const std::string& title) {
  Block b;
  const std::vector<std::string> ls = SplitLines(text);
  std::size_t i = 0;
  while (i < ls.size() && ls[i] != " " + title) ++i;
  for (++i; i < ls.size(); ++i) {
    const std::string& l = ls[i];
    const std::size_t f = l.find(" f  =");
    const std::size_t fi = l.find(" f/i=");
    if (f == std::string::npos && fi == std::string::npos) {
      if (l.find_first_not_of(" -") == std::string::npos) continue;
      break;
    }
    std::istringstream s(l.substr(l.find('=') + 1));
    double thz, twoPi, cm;
    std::string u1, u2;
    s >> thz >> u1 >> twoPi >> u2 >> cm;
    b.freq.push_back(fi != std::string::npos ? -cm : cm);
    b.disp.emplace_back();
    for (i += 2; i < ls.size() && ls[i].find_first_not_of(' ') != std::string::npos; ++i) {
      std::istringstream r(ls[i]);
      double x, y, z, dx, dy, dz;
      r >> x >> y >> z >> dx >> dy >> dz;
      if (b.freq.size() == 1) b.xyz.push_back({x, y, z});
      b.disp.back().insert(b.disp.back().end(), {dx, dy, dz});
    }
  }
  return b;
}

// Mode k's Cartesian displacements from the printed eigenvector of the dynamical matrix: divided
// by the square roots of the model's masses, scaled to unit length (all zero stays zero).
std::vector<double> displacementsOf(const MoleculeModel& m, const Block& b, int k) {
  std::vector<double> d = b.disp[k - 1];
  double length2 = 0;
  for (std::size_t r = 0; r < d.size(); ++r) {
    d[r] /= std::sqrt(static_cast<double>(m.AtomMass[static_cast<int>(r / 3) + 1]));
    length2 += d[r] * d[r];
  }
  if (length2 > 0)
    for (double& x : d) x /= std::sqrt(length2);
  return d;
}

// Checks every number of the block against the loaded model.
void expectBlock(const MoleculeModel& m, const Block& b) {
  ASSERT_EQ(m.AtomCount, static_cast<int>(b.xyz.size()));
  ASSERT_EQ(m.ModeCount, static_cast<int>(b.freq.size()));
  for (int i = 1; i <= m.AtomCount; ++i)
    for (int a = 1; a <= 3; ++a)
      EXPECT_NEAR(test::ReadCoord(m, i, a), b.xyz[i - 1][a - 1], 2e-6) << "ion " << i;
  for (int k = 1; k <= m.ModeCount; ++k) {
    EXPECT_EQ(m.Freq[k], static_cast<float>(b.freq[k - 1])) << "mode " << k;
    EXPECT_TRUE(std::isnan(m.IrIntensity[k])) << "mode " << k;
    EXPECT_EQ(m.DipStrength[k], 0.0f);
    ASSERT_EQ(b.disp[k - 1].size(), static_cast<std::size_t>(m.CoordCount));
    const std::vector<double> d = displacementsOf(m, b, k);
    for (int r = 1; r <= m.CoordCount; ++r)
      ASSERT_NEAR(m.CartDisp[r][k], d[r - 1], 3e-7) << "mode " << k << " coordinate " << r;
  }
}

constexpr const char* kTitle = "Eigenvectors and eigenvalues of the dynamical matrix";

TEST(VaspReader, RealOutcarLoadsWithAllItsNumbers) {
  const std::string dir = test::CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "corpus folder ../shared/corpus is absent";
  const std::string path = dir + "/vasp544_Si_ibrion7.OUTCAR";
  const test::Loaded l = test::Load(path, kVasp);
  ASSERT_TRUE(l.outcome.loaded);
  const MoleculeModel& m = l.model;
  expectBlock(m, parseBlock(test::ReadFile(path), kTitle));
  // As the file prints them: "   1 f  =   15.059782 THz ... 502.340236 cm-1", the last of the
  // three translations "   6 f/i=    0.000173 THz ... 0.005778 cm-1".
  EXPECT_EQ(m.Freq[1], 502.340236f);
  EXPECT_EQ(m.Freq[6], -0.005778f);
  // Two ions of one mass: the printed unit eigenvectors are the displacements up to rounding.
  EXPECT_NEAR(m.CartDisp[2][1], 0.707115f, 2e-6);
  EXPECT_NEAR(m.CartDisp[4][4], -0.707111f, 2e-6);
  EXPECT_NEAR(test::ReadCoord(m, 2, 3), 4.785226, 1e-6);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(m.AtomType[i], 14);
    EXPECT_EQ(m.AtomSymbol[i], ElementSymbols[14]);
    // "Mass of Ions in am" prints 28.09: the POTCAR's 28.085 in full.
    EXPECT_EQ(m.AtomMass[i], 28.085f);
  }
  EXPECT_EQ(l.form.Edit3, "6");
}

struct FixtureCase {
  const char* file;
  int modes;
  std::vector<int> z;
  std::vector<float> mass;
  std::vector<int> frozen;  // ions that never move
};

class VaspFixtures : public testing::TestWithParam<FixtureCase> {};

TEST_P(VaspFixtures, LoadWithTheirIonsAndOnlyTheDynamicalMatrixModes) {
  const FixtureCase& c = GetParam();
  const test::Loaded l = test::Load(data(c.file), kVasp);
  ASSERT_TRUE(l.outcome.loaded);
  const MoleculeModel& m = l.model;
  const std::string text = test::ReadFile(data(c.file));
  expectBlock(m, parseBlock(text, kTitle));
  EXPECT_EQ(m.ModeCount, c.modes);
  for (std::size_t i = 0; i < c.z.size(); ++i) {
    const int atom = static_cast<int>(i) + 1;
    EXPECT_EQ(m.AtomType[atom], c.z[i]) << "ion " << atom;
    EXPECT_EQ(m.AtomSymbol[atom], ElementSymbols[c.z[i]]);
    EXPECT_EQ(m.AtomMass[atom], c.mass[i]) << "ion " << atom;
  }
  for (int ion : c.frozen)
    for (int k = 1; k <= m.ModeCount; ++k)
      for (int a = 1; a <= 3; ++a) EXPECT_EQ(m.CartDisp[3 * (ion - 1) + a][k], 0.0f);
  // The block after division by sqrt(mass) would have given other displacements.
  const Block second = parseBlock(text, "Eigenvectors after division by SQRT(mass)");
  if (!second.freq.empty()) {
    EXPECT_EQ(second.freq.size(), static_cast<std::size_t>(c.modes));
    EXPECT_NE(m.CartDisp[1][1], static_cast<float>(second.disp[0][0]));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, VaspFixtures,
    testing::Values(
        // H2O, IBRION = 5, NWRITE = 3: nine modes, three of them imaginary; the run's masses
        // (16.00 2.01) rather than the potentials' (16.000 1.000); TITEL "PAW_PBE O_s ...".
        FixtureCase{"h2o_ibrion5_nwrite3.OUTCAR", 9, {8, 1, 1}, {16.0f, 2.01f, 2.01f}, {}},
        // CO over two frozen Pt ions: DOF = 6 of 12; the masses "12.01 16.00195.08" run together,
        // the potentials' 12.011 16.000 195.080 in full.
        FixtureCase{"co_on_pt_selective.OUTCAR",
                    6,
                    {6, 8, 78, 78},
                    {12.011f, 16.0f, 195.08f, 195.08f},
                    {3, 4}}),
    [](const testing::TestParamInfo<FixtureCase>& info) {
      return std::string(info.param.file).substr(0, 3);
    });

TEST(VaspReader, ImaginaryModesAreNegativeAndInVaspsOrder) {
  const test::Loaded l = test::Load(data("h2o_ibrion5_nwrite3.OUTCAR"), kVasp);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_EQ(l.model.Freq[1], 3852.115642f);
  EXPECT_EQ(l.model.Freq[6], 10.307154f);
  EXPECT_EQ(l.model.Freq[7], -15.211904f);
  EXPECT_EQ(l.model.Freq[9], -210.447120f);
}

// A frequency of five integer digits fills its twelve columns and runs into "2PiTHz".
TEST(VaspReader, FrequencyRunningIntoTheWordBeforeItIsRead) {
  std::string text = test::ReadFile(data("h2o_ibrion5_nwrite3.OUTCAR"));
  const std::size_t at = text.find("2PiTHz 3852.115642 cm-1");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 23, "2PiTHz12852.115642 cm-1");
  test::Loaded l;
  test::LoadText(l, text, kVasp);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_EQ(l.model.Freq[1], 12852.115642f);
}

// The full set of modes leaves the S-matrix and the force constants, as after a CASTEP load; the
// selective-dynamics modes the S-matrix alone.
TEST(VaspReader, LeavesTheKvatFilesAsCastepDoes) {
  for (const auto& [file, fc] : {std::pair{"h2o_ibrion5_nwrite3.OUTCAR", true},
                                 std::pair{"co_on_pt_selective.OUTCAR", false}}) {
    SCOPED_TRACE(file);
    test::PipelineLoader<kVasp> l;
    ASSERT_TRUE(l.load(data(file)).loaded);
    EXPECT_TRUE(l.exists("filef.inp"));
    EXPECT_EQ(l.exists("FILE.FC"), fc);
  }
}

struct SymbolCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> edits;
  int hydrogenZ;
  float hydrogenMass;
};

class VaspSymbols : public testing::TestWithParam<SymbolCase> {};

// The element comes from VRHFIN, or from the TITEL word where VRHFIN names none; the mass from
// the run's POMASS line, or from the potentials'.
TEST_P(VaspSymbols, NameTheElementOfEachType) {
  const SymbolCase& c = GetParam();
  std::string text = test::ReadFile(data("h2o_ibrion5_nwrite3.OUTCAR"));
  for (const auto& [from, to] : c.edits) text = test::Replaced(text, from, to);
  test::Loaded l;
  test::LoadText(l, text, kVasp);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_EQ(l.model.AtomType[1], 8);
  EXPECT_EQ(l.model.AtomType[2], c.hydrogenZ);
  EXPECT_EQ(l.model.AtomType[3], c.hydrogenZ);
  EXPECT_EQ(l.model.AtomMass[2], c.hydrogenMass);
}

const std::pair<std::string, std::string> kNoHVrhfin{"   VRHFIN =H: ultrasoft test", ""};

INSTANTIATE_TEST_SUITE_P(
    Variants, VaspSymbols,
    testing::Values(SymbolCase{"AsPrinted", {}, 1, 2.01f},
                    SymbolCase{
                        "PseudoHydrogenTitel",
                        {kNoHVrhfin,
                         {"TITEL  = PAW_PBE H 15Jun2001", "TITEL  = PAW_PBE H1.25 07Sep2000"}},
                        1,
                        2.01f},
                    SymbolCase{"PseudoHydrogenVrhfin", {{"VRHFIN =H:", "VRHFIN =H.75:"}}, 1, 2.01f},
                    SymbolCase{"VrhfinBeforeTitel",
                               {{"VRHFIN =H:", "VRHFIN =Li:"},
                                {"TITEL  = PAW_PBE H 15Jun2001", "TITEL  = PAW_PBE Na 15Jun2001"}},
                               3,
                               2.01f},
                    SymbolCase{"OnlyPotcarMasses", {{"  Mass of Ions in am\n", "\n"}}, 1, 1.0f}),
    [](const testing::TestParamInfo<SymbolCase>& info) { return std::string(info.param.name); });

TEST(VaspReader, BrokenInputIsRefusedWithItsPlace) {
  const std::string h2o = test::ReadFile(data("h2o_ibrion5_nwrite3.OUTCAR"));
  const std::string eigen = h2o.substr(0, h2o.find(" Eigenvectors after division"));
  struct Case {
    const char* name;
    std::string path;  // a fixture, or
    std::string text;  // a text
    std::string phrase;
  } cases[] = {
      {"CutInEigenvectors", data("bad/cut_in_eigenvectors.OUTCAR"), "",
       "cut_in_eigenvectors.OUTCAR:83:"},
      {"CutInEigenvectorsPhrase", data("bad/cut_in_eigenvectors.OUTCAR"), "",
       "expected a number for dy of ion 2 in mode 4, found \"\""},
      {"BadNumber", data("bad/bad_displacement.OUTCAR"), "",
       "bad_displacement.OUTCAR:72:51: expected a number for dy of ion 3 in mode 2, found "
       "\"x0.134008\""},
      {"NoDynamicalMatrix", data("bad/relaxation_ibrion2.OUTCAR"), "",
       "the run has IBRION = 2 (line 37), and only IBRION 5 to 8 compute vibrations"},
      {"FewerModesThanDof", data("bad/modes_fewer_than_dof.OUTCAR"), "",
       ":58: the block \"Eigenvectors and eigenvalues of the dynamical matrix\" of line 58 holds "
       "8 modes, but the run has DOF = 9 degrees of freedom (line 52)"},
      {"CutBetweenModes", "", eigen.substr(0, eigen.find("   5 f  =")),
       "the file ends inside the block"},
      {"IonsPerTypeDisagree", "",
       test::Replaced(h2o, "ions per type =              1    2",
                      "ions per type =              1    1"),
       ":33: the ions per type add up to 2, but NIONS = 3 (line 32)"},
      {"UnknownElement", "",
       test::Replaced(test::Replaced(h2o, "VRHFIN =H:", "VRHFIN =Qq:"),
                      "TITEL  = PAW_PBE H 15Jun2001", "TITEL  = PAW_PBE Qq 15Jun2001"),
       ":24: expected an element symbol in the TITEL of ion type 2"},
      {"NoVasp", "", "hello\n", "is this the OUTCAR of a vibrational run (IBRION 5 to 8)?"},
      {"HugeIonCount", "", test::Replaced(h2o, "NIONS =      3", "NIONS = 999999999"),
       ":67: mode 1 of the block \"Eigenvectors and eigenvalues of the dynamical matrix\" of line "
       "58 lists 3 ions, expected NIONS = 999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string msg =
        c.path.empty() ? test::RefusalOfText(c.text, kVasp) : test::Refusal(c.path, kVasp);
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << msg;
  }
}

// Numbers too wide for their columns run together ("-10.000000-12.000000"); the columns of the
// ion line still part them.
TEST(VaspReader, IonLinesWhoseNumbersRunTogetherAreReadByColumns) {
  const std::string text = test::ReadFile(data("co_on_pt_selective.OUTCAR"));
  const std::string from =
      "      2.000000  2.000000 10.050000    -0.468453   -0.318973   -0.137822";
  const std::string to = "    -10.000000-12.000000 10.050000  -100.468453-1000.318973   -0.137822";
  test::Loaded l;
  test::LoadText(l, test::Replaced(text, from, to), kVasp);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_NEAR(test::ReadCoord(l.model, 2, 1), -10.0, 1e-5);
  EXPECT_NEAR(test::ReadCoord(l.model, 2, 2), -12.0, 1e-5);
  // The displacements of one ion keep the ratios of the printed eigenvector.
  const MoleculeModel& m = l.model;
  EXPECT_NEAR(m.CartDisp[4][1] / m.CartDisp[6][1], -100.468453 / -0.137822, 1e-6 * 729);
  EXPECT_NEAR(m.CartDisp[5][1] / m.CartDisp[6][1], -1000.318973 / -0.137822, 1e-6 * 7258);
}

// Twenty digits in a row are more than a 64-bit integer holds: the one-pass read leaves such a
// line to the general path, which reads it.
TEST(VaspReader, AnIonLineOfMoreDigitsThanAnIntegerHoldsIsRead) {
  const std::string h2o = test::ReadFile(data("h2o_ibrion5_nwrite3.OUTCAR"));
  test::Loaded l;
  test::LoadText(l,
                 test::Replaced(h2o, "5.000000  5.000000  5.119674    -0.198557",
                                "5.000000  5.000000  5.119674 77777777777777777777"),
                 kVasp);
  ASSERT_TRUE(l.outcome.loaded);
  // Ion 1's x and y displacements keep the ratio of the printed eigenvector.
  EXPECT_FLOAT_EQ(l.model.CartDisp[1][1] / l.model.CartDisp[2][1],
                  static_cast<float>(7.7777777777777777777e19 / -0.393526));
}

// Every cut of the fixture inside its dynamical-matrix block, at a line end or in the middle of a
// line, is refused; the whole block loads.
TEST(VaspReader, EveryCutInTheModesIsRefused) {
  const std::vector<std::string> ls =
      SplitLines(test::ReadFile(data("h2o_ibrion5_nwrite3.OUTCAR")));
  const int title = test::LineOf(ls, std::string(" ") + kTitle);
  const int after = test::LineOf(ls, " Eigenvectors after division");
  for (int cut = title; cut < after - 1; ++cut)
    for (bool half : {false, true}) {
      std::string text = test::JoinLines(ls, static_cast<std::size_t>(cut));
      if (half) text += ls[static_cast<std::size_t>(cut)].substr(0, ls[cut].size() / 2);
      const std::string msg = test::RefusalOfText(text, kVasp);
      EXPECT_TRUE(msg.find("the file ends inside") != std::string::npos ||
                  msg.find("expected") != std::string::npos)
          << "cut at line " << cut << (half ? " and a half" : "") << ": " << msg;
    }
  test::Loaded l;
  test::LoadText(l, test::JoinLines(ls, static_cast<std::size_t>(after)), kVasp);
  EXPECT_TRUE(l.outcome.loaded);
}

// A mode block that lists only some ions (a layout VASP does not print: frozen ions keep their
// lines) is refused at the blank line where the next ion was expected.
TEST(VaspReader, ModeListingFewerIonsIsRefused) {
  const std::vector<std::string> ls = SplitLines(test::ReadFile(data("co_on_pt_selective.OUTCAR")));
  std::string text;
  for (const std::string& l : ls)
    if (!StartsWith(l, "      0.500000  0.500000") && !StartsWith(l, "      3.500000  3.500000"))
      text += l + "\n";
  const std::string msg = test::RefusalOfText(text, kVasp);
  EXPECT_NE(msg.find("mode 1 of the block"), std::string::npos) << msg;
  EXPECT_NE(msg.find("lists 2 ions, expected NIONS = 4"), std::string::npos) << msg;
}

// The second derivatives of a run without frozen ions are kept as a crystal's Hessian: negated,
// symmetric, in hartree/bohr^2. A partial block (selective dynamics) gives none; one that cannot
// be read a warning and none.
TEST(VaspReader, KeepsTheSecondDerivativesAsAPeriodicHessian) {
  constexpr double kToAu = 0.529177210903 * 0.529177210903 / 27.211386245988;
  const std::string dir = test::CorpusDir();
  if (!dir.empty()) {
    const test::Loaded si = test::Load(dir + "/vasp544_Si_ibrion7.OUTCAR", kVasp);
    ASSERT_EQ(si.model.Hessian.size(), 36u);
    // "  1X   -13.031373 ... 13.031373" and "  2X    13.030783 ...".
    EXPECT_NEAR(si.model.Hessian[0], 13.031373 * kToAu, 1e-12);
    EXPECT_NEAR(si.model.Hessian[3], -(13.031373 + 13.030783) / 2 * kToAu, 1e-12);
    EXPECT_EQ(si.model.Hessian[3], si.model.Hessian[3 * 6]);
  }

  const std::string h2o = test::ReadFile(data("h2o_ibrion5_nwrite3.OUTCAR"));
  const std::string title =
      " SECOND DERIVATIVES (NOT SYMMETRIZED)\n ------------------------------------\n";
  auto withBlock = [&](int rows, const std::string& bad) {
    std::string block = title + "      ";
    for (int c = 1; c <= rows; ++c)
      block += "          " + std::to_string((c + 2) / 3) + "XYZ"[(c - 1) % 3];
    block += "\n";
    for (int r = 1; r <= rows; ++r) {
      block += "  " + std::to_string((r + 2) / 3) + "XYZ"[(r - 1) % 3];
      for (int c = 1; c <= rows; ++c)
        block += r == 2 && c == 3 && !bad.empty() ? "  " + bad
                 : r == c                         ? "   -2.000000"
                                                  : "    0.100000";
      block += "\n";
    }
    return test::Replaced(h2o, title + "\n", block + "\n");
  };
  struct Case {
    const char* name;
    std::string text;
    std::size_t hessian;
    const char* warning;
  };
  const Case cases[] = {
      {"full", withBlock(9, ""), 81, nullptr},
      {"selective", withBlock(6, ""), 0, nullptr},
      {"unreadable", withBlock(9, "abc"), 0, "expected a number at row 2 (line 58), found \"abc\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Loaded l;
    test::LoadText(l, c.text, kVasp);
    ASSERT_TRUE(l.outcome.loaded);
    ASSERT_EQ(l.model.Hessian.size(), c.hessian);
    if (c.hessian) {
      EXPECT_NEAR(l.model.Hessian[0], 2 * kToAu, 1e-12);
      EXPECT_NEAR(l.model.Hessian[1], -0.1 * kToAu, 1e-12);
    }
    if (c.warning) {
      ASSERT_EQ(l.outcome.warnings.size(), 1u);
      EXPECT_NE(l.outcome.warnings[0].find(c.warning), std::string::npos) << l.outcome.warnings[0];
    } else {
      EXPECT_TRUE(l.outcome.warnings.empty());
    }
  }
}

// Loads `path` with the mass changes `changes` (as --isotope takes them) into `out`.
LoadOutcome loadWithMasses(const std::string& path, const std::string& changes,
                           const test::TempDir& out, MoleculeModel& model) {
  TForm2State form;
  form.CheckedFormat = kVasp;
  CollectingDialog user;
  LoadOptions options;
  options.outputDir = out.path();
  options.massChanges = ParseMassChanges(changes);
  return LoadAndReport(path, model, form, TspectraformState{}, user, options);
}

// The silicon cell's Hessian with new masses: its three optical modes (the rotations of a
// crystal's cell are vibrations, only the translations are projected out) at 502.340 cm-1 with
// the run's 28.085 u, as VASP prints them; 28.09 would give 502.296. The force-field files stay
// those of the file's own modes and masses.
TEST(VaspReader, NewMassesGiveTheSiliconCellsOpticalModes) {
  const std::string dir = test::CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "corpus folder ../shared/corpus is absent";
  const std::string path = dir + "/vasp544_Si_ibrion7.OUTCAR";
  test::TempDir plainOut, out;
  MoleculeModel plain, same, heavy;
  ASSERT_TRUE(loadWithMasses(path, "", plainOut, plain).loaded);
  EXPECT_TRUE(plain.Periodic);
  EXPECT_NE(plain.PeriodicBasis.find("the Hessian's rotations are stiff"), std::string::npos)
      << plain.PeriodicBasis;
  const LoadOutcome o = loadWithMasses(path, "Si=28.085", out, same);
  ASSERT_TRUE(o.loaded);
  EXPECT_TRUE(o.warnings.empty());
  ASSERT_EQ(same.ModeCount, 3);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(same.Freq[k], 502.340, 0.001) << k;
  for (const char* f : {"filef.inp", "FILE.FC"})
    EXPECT_EQ(test::ReadFile(out.file(f)), test::ReadFile(plainOut.file(f))) << f;
  ASSERT_TRUE(loadWithMasses(path, "Si=30Si", out, heavy).loaded);
  ASSERT_EQ(heavy.ModeCount, 3);
  EXPECT_NEAR(heavy.Freq[1], 502.340 * std::sqrt(28.085 / 29.97377), 0.01);
}

// A water molecule in a VASP box: the cell is periodic, but the Hessian's rotations are free,
// so new masses give three vibrations and no rotations.
TEST(VaspReader, AMoleculeInABoxGetsNoRotationsBack) {
  // Springs O-H 45 and H-H 5 eV/A^2 at the fixture's geometry; the block prints minus the
  // force constants.
  const double xyz[3][3] = {{5, 5, 5.119674}, {5, 5.761611, 4.524024}, {5, 4.238389, 4.524024}};
  double h[9][9] = {};
  auto spring = [&](int a, int b, double k) {
    double u[3], len2 = 0;
    for (int c = 0; c < 3; ++c) {
      u[c] = xyz[b][c] - xyz[a][c];
      len2 += u[c] * u[c];
    }
    for (int c = 0; c < 3; ++c)
      for (int d = 0; d < 3; ++d) {
        const double v = k * u[c] * u[d] / len2;
        h[3 * a + c][3 * a + d] += v;
        h[3 * b + c][3 * b + d] += v;
        h[3 * a + c][3 * b + d] -= v;
        h[3 * b + c][3 * a + d] -= v;
      }
  };
  spring(0, 1, 45);
  spring(0, 2, 45);
  spring(1, 2, 5);
  std::string block =
      " SECOND DERIVATIVES (NOT SYMMETRIZED)\n ------------------------------------\n      ";
  for (int c = 1; c <= 9; ++c)
    block += "          " + std::to_string((c + 2) / 3) + "XYZ"[(c - 1) % 3];
  block += "\n";
  for (int r = 0; r < 9; ++r) {
    block += "  " + std::to_string(r / 3 + 1) + "XYZ"[r % 3];
    for (int c = 0; c < 9; ++c) {
      char v[32];
      std::snprintf(v, sizeof v, " %12.6f", -h[r][c]);
      block += v;
    }
    block += "\n";
  }
  const std::string text = test::Replaced(
      test::ReadFile(data("h2o_ibrion5_nwrite3.OUTCAR")),
      " SECOND DERIVATIVES (NOT SYMMETRIZED)\n ------------------------------------\n\n",
      block + "\n");
  test::TempDir out;
  const std::string path = out.file("OUTCAR");
  test::WriteFile(path, text);
  MoleculeModel m;
  ASSERT_TRUE(loadWithMasses(path, "H=D", out, m).loaded);
  EXPECT_FALSE(m.Periodic);
  EXPECT_NE(m.PeriodicBasis.find("the Hessian's rotations are free"), std::string::npos)
      << m.PeriodicBasis;
  ASSERT_EQ(m.ModeCount, 3);
  for (int k = 1; k <= 3; ++k) EXPECT_GT(m.Freq[k], 200) << k;
}

// The force-field files are made from the eigenvectors as printed and the masses as printed:
// byte for byte what they were before the displacements were made Cartesian.
TEST(VaspReader, ForceFieldFilesStayTheEigenvectorsAsPrinted) {
  test::PipelineLoader<kVasp> l;
  ASSERT_TRUE(l.load(data("h2o_ibrion5_nwrite3.OUTCAR")).loaded);
  EXPECT_EQ(l.written("filef.inp"), test::ReadFile(data("expected/h2o_ibrion5_nwrite3.filef.inp")));
  EXPECT_EQ(l.written("FILE.FC"), test::ReadFile(data("expected/h2o_ibrion5_nwrite3.FILE.FC")));
}

}  // namespace
}  // namespace nmv
