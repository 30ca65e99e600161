// The NWChem reader: versions 6 and 7, linear molecules in bohr, Raman jobs, several analyses,
// imaginary modes, element tags, broken files, and the real output of the corpus. The fixtures
// are NWChem 7.0.2 SCF runs of our own (water and carbon dioxide, STO-3G and 3-21G) cut down to
// the geometry and the vibrational analysis; water_nwchem6.out is the water output written with
// fewer tables and columns, as older versions print them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "readers/format_detection.h"
#include "tests/readers/reader_test_support.h"

namespace nmv {
namespace {

using test::DataFile;
using test::DipoleStrengthOfIr;
using test::Load;
using test::Loaded;
using test::ReadCoord;
using test::ReadFile;
using test::SplitLines;

// Every load and refusal below asks for the NWChem reader by this id; automatic detection is
// checked once, at the end of the corpus test.
constexpr auto kNWChem = InputFormatId::NWChem;

// `v` scaled to unit length.
std::vector<double> unit(std::vector<double> v) {
  // The sum of squares comes first: {3, 4} gives s = 25, so the loop below yields {0.6, 0.8}. An
  // all-zero vector divides by zero and turns every entry into NaN.
  double s = 0;
  for (double x : v) s += x * x;
  for (double& x : v) x /= std::sqrt(s);
  return v;
}

// `text` with the first `from` after `marker` replaced by `to`.
std::string replacedAfter(const std::string& text, const std::string& marker,
                          const std::string& from, const std::string& to) {
  // The replacement is applied only to the tail that starts at the marker, so an identical line
  // earlier in the file keeps its text.
  const std::size_t at = text.find(marker);
  EXPECT_NE(at, std::string::npos) << marker;
  return text.substr(0, at) + test::Replaced(text.substr(at), from, to);
}

// Normalises the printed column and compares it entry by entry with mode k of the model, whose
// CartDisp is 1-based as [coordinate][mode]. The column must hold exactly CoordCount values, and
// the signs must match the printed ones.
void expectMode(const MoleculeModel& m, int k, const std::vector<double>& printed) {
  SCOPED_TRACE("mode " + std::to_string(k));
  const std::vector<double> u = unit(printed);
  ASSERT_EQ(static_cast<std::size_t>(m.CoordCount), u.size());
  for (int r = 1; r <= m.CoordCount; ++r) EXPECT_NEAR(m.CartDisp[r][k], u[r - 1], 1e-6);
}

// ---- Our own fixtures: water, carbon dioxide -------------------------------------------------

struct WaterCase {
  // A path under the test data folder, resolved by DataFile.
  const char* file;
  double xyz[3][3];  // Angstrom, of the geometry the analysis belongs to
  // In cm-1, as printed in the projected IR table.
  double freq[3];
  double ir[3];               // km/mol
  double raman[3];            // A^4/amu; 0 where the job computed none
  bool dipoles;               // a derivative-dipole table gives the transition dipole its direction
  std::vector<double> mode1;  // printed column of NWChem's mode 7
};

TEST(NWChemReader, ReadsTheWaterFixturesOfEachLayout) {
  // NWChem's projected mode 7 of the optimised water. Both layouts print the same numbers, so both
  // rows share it.
  const std::vector<double> final7 = {0, 0, -0.06612, -0.43141, 0, 0.52470, 0.43141, 0, 0.52470};
  // An empty mode1 skips the eigenvector check, so the two-analyses row relies only on the
  // unit-length and dipole checks.
  const WaterCase cases[] = {
      // An optimisation and the frequencies: the last of two geometries.
      {"nwchem/water_nwchem7.out",
       {{0, 0, 0.14903975}, {-0.75808494, 0, -0.48678558}, {0.75808494, 0, -0.48678558}},
       {2170.090, 4139.805, 4390.860},
       {7.236, 44.288, 29.976},
       {0, 0, 0},
       true,
       final7},
      // Fewer tables and columns: no derivative dipoles, the IR table without the atomic-unit
      // and arbitrary columns.
      {"nwchem/water_nwchem6.out",
       {{0, 0, 0.14903975}, {-0.75808494, 0, -0.48678558}, {0.75808494, 0, -0.48678558}},
       {2170.090, 4139.805, 4390.860},
       {7.236, 44.288, 29.976},
       {0, 0, 0},
       false,
       final7},
      {"nwchem/water_raman_nwchem7.out",
       {{0, 0, 0.11779020}, {-0.75545300, 0, -0.47116080}, {0.75545300, 0, -0.47116080}},
       {2049.601, 4489.639, 4766.296},
       {11.190, 37.902, 20.494},
       {8.20578757, 43.62909715, 17.66620318},
       true,
       {-0.00000, 0.00000, -0.06730, -0.41826, 0.00000, 0.53407, 0.41826, 0.00000, 0.53407}},
      // Two frequency jobs (STO-3G, then 3-21G): the second one.
      {"nwchem/water_two_analyses_nwchem7.out",
       {{0, 0, 0.11779020}, {-0.75545300, 0, -0.47116080}, {0.75545300, 0, -0.47116080}},
       {1818.003, 3950.036, 4054.386},
       {74.889, 0.051, 5.233},
       {0, 0, 0},
       true,
       {}},
  };
  for (const WaterCase& c : cases) {
    SCOPED_TRACE(c.file);
    const Loaded l = Load(DataFile(c.file), kNWChem);
    const MoleculeModel& m = l.model;
    ASSERT_TRUE(l.outcome.loaded);
    ASSERT_EQ(m.AtomCount, 3);
    ASSERT_EQ(m.ModeCount, 3);
    // Atoms are 1-based: atom 1 is oxygen (Z = 8) and atom 3 is hydrogen.
    EXPECT_EQ(m.AtomType[1], 8);
    // The symbol is right-aligned in two characters, hence the leading space.
    EXPECT_EQ(m.AtomSymbol[1], " O");
    EXPECT_EQ(m.AtomType[3], 1);
    for (int i = 1; i <= 3; ++i)
      for (int a = 1; a <= 3; ++a) EXPECT_NEAR(ReadCoord(m, i, a), c.xyz[i - 1][a - 1], 2e-6);
    for (int k = 1; k <= 3; ++k) {
      // These are exact comparisons against the float rounding of the printed decimals, so the
      // stored value must be the printed number converted once to float.
      EXPECT_EQ(m.Freq[k], static_cast<float>(c.freq[k - 1])) << k;
      EXPECT_EQ(m.IrIntensity[k], static_cast<float>(c.ir[k - 1])) << k;
      // The dipole strength is derived from the km/mol intensity and the frequency by the shared
      // helper, to within 1e-8.
      EXPECT_NEAR(m.DipStrength[k], DipoleStrengthOfIr(c.ir[k - 1], c.freq[k - 1]), 1e-8) << k;
      EXPECT_EQ(m.RamanActivity[k], static_cast<float>(c.raman[k - 1])) << k;
      // No depolarisation ratio is read from these files, so each of the three modes holds 0.
      EXPECT_EQ(m.DepolRatio[k], 0.0f);
      double len = 0;
      // The squared length over all 9 coordinates (3 atoms x 3) must be 1, whatever scale the file
      // prints.
      for (int r = 1; r <= 9; ++r) len += m.CartDisp[r][k] * m.CartDisp[r][k];
      EXPECT_NEAR(len, 1.0, 1e-6) << "mode " << k << " has unit length";
    }
    EXPECT_TRUE(m.StrengthsFromFile);
    if (!c.mode1.empty()) expectMode(m, 1, c.mode1);
    // The bend's transition dipole lies along z when the file gives its direction.
    const double d1 = std::sqrt(m.DipStrength[1]);
    EXPECT_NEAR(m.ElDipole[1][3], c.dipoles ? d1 : 0.0, 1e-6);
    EXPECT_NEAR(m.ElDipole[1][1], 0.0, 1e-6);
    // Edit3 carries the mode count as text (54 for the corpus file below), and Label2 carries the
    // atom count.
    EXPECT_EQ(l.form.Edit3, "3");
    EXPECT_EQ(l.form.Label2, "3 atoms");
    // A clean load leaves no message for the user.
    EXPECT_TRUE(l.user.messages.empty());
  }
}

// Carbon dioxide is linear, so 3N - 5 = 4 vibrations remain, and this output prints its geometry
// in bohr.
TEST(NWChemReader, LinearMoleculeInBohrKeepsFourModes) {
  const Loaded l = Load(DataFile("nwchem/co2_linear_nwchem7.out"), kNWChem);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  ASSERT_EQ(m.ModeCount, 4);
  EXPECT_EQ(m.AtomType[1], 6);
  EXPECT_EQ(m.AtomType[2], 8);
  // Bohr are divided by 1.889725989 to give Angstrom: the oxygens at +-2.2 bohr sit at about
  // +-1.16419 Angstrom on z.
  EXPECT_NEAR(ReadCoord(m, 2, 3), 2.2 / 1.889725989, 2e-6);
  EXPECT_NEAR(ReadCoord(m, 3, 3), -2.2 / 1.889725989, 2e-6);
  const double freq[4] = {448.794, 448.794, 1550.597, 2785.469};
  // The two bends are degenerate at 448.794 cm-1, and the symmetric stretch has zero IR intensity.
  // The reader keeps both, as the count of 4 requires.
  const double ir[4] = {36.947, 36.947, 0.0, 342.980};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(m.Freq[k], static_cast<float>(freq[k - 1]));
    EXPECT_EQ(m.IrIntensity[k], static_cast<float>(ir[k - 1]));
  }
  // NWChem's mode 6, the first bend, is printed in the block of the translations.
  expectMode(m, 1,
             {0.24617, -0.00033, 0.00000, -0.09234, 0.00012, 0.00000, -0.09234, 0.00012, 0.0});
}

TEST(NWChemReader, AJobThatStopsBeforeItsProjectedModesLeavesTheAnalysisBefore) {
  // The second job printed its modes with translations and rotations left in, then stopped.
  const std::string text = ReadFile(DataFile("nwchem/water_two_analyses_nwchem7.out"));
  // This header is printed once per analysis. The cut falls just before the second job's projected
  // block.
  const std::string projected = "  --- with translations and rotations projected out ---";
  // The second search starts one character past the first match, so it finds the header of the
  // second analysis.
  const std::size_t second = text.find(projected, text.find(projected) + 1);
  ASSERT_NE(second, std::string::npos);
  Loaded l;
  test::LoadText(l, text.substr(0, second), kNWChem);
  ASSERT_TRUE(l.outcome.loaded);
  // The numbers are those of the first analysis, whose projected modes and tables are complete.
  EXPECT_EQ(l.model.Freq[1], 2049.601f);
  EXPECT_EQ(l.model.IrIntensity[3], 20.494f);
}

TEST(NWChemReader, ARamanRowOfNoModeIsReportedAndPassedOver) {
  // The Raman row's frequency moves by 10 cm-1, from 4489.64 to 4479.64, so it no longer equals
  // any projected frequency.
  const std::string text =
      test::Replaced(ReadFile(DataFile("nwchem/water_raman_nwchem7.out")),
                     "rminfo(   2)=(  4489.63859340", "rminfo(   2)=(  4479.63859340");
  Loaded l;
  test::LoadText(l, text, kNWChem);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_EQ(l.model.RamanActivity[1], 8.20578757f);
  // The unmatched row leaves mode 2 without Raman activity, while modes 1 and 3 still take theirs.
  EXPECT_EQ(l.model.RamanActivity[2], 0.0f);
  EXPECT_EQ(l.model.RamanActivity[3], 17.66620318f);
  // There is exactly one warning, and it names the row's line in the file and the frequency it
  // could not place.
  ASSERT_EQ(l.outcome.warnings.size(), 1u);
  EXPECT_NE(l.outcome.warnings[0].find(":335: the Raman row of frequency 4479.64 cm-1 matches no "
                                       "projected mode"),
            std::string::npos)
      << l.outcome.warnings[0];
}

TEST(NWChemReader, ReadsEigenvectorsInExponentForm) {
  // -4.3141E-01 equals -0.43141, so mode 1 must match the unedited column. The marker confines the
  // edit to the projected block.
  const std::string text =
      replacedAfter(ReadFile(DataFile("nwchem/water_nwchem7.out")), "(Projected",
                    "           4    -0.43141    -0.55678     0.52075",
                    "           4  -4.3141E-01    -0.55678     0.52075");
  Loaded l;
  test::LoadText(l, text, kNWChem);
  ASSERT_TRUE(l.outcome.loaded);
  expectMode(l.model, 1, {0, 0, -0.06612, -0.43141, 0, 0.52470, 0.43141, 0, 0.52470});
}

TEST(NWChemReader, KeepsAnImaginaryModeWithItsNegativeFrequency) {
  // NWChem lists an imaginary mode first, before the translations and rotations.
  std::string text = ReadFile(DataFile("nwchem/water_nwchem7.out"));
  // This is the start of row 7 in each projected table. Its 21 characters up to "||" match the
  // width of row 1's prefix, so each row's tail can be cut at the same offset.
  const std::string table = "    7     2170.090 ||";
  // Only the first matching P.Frequency line changes, and it gets a negative first entry, making
  // NWChem's mode 1 the imaginary one.
  text = test::Replaced(text, "P.Frequency        0.00        0.00",
                        "P.Frequency    -2170.09        0.00");
  // Both tables are searched from the first projected title on, so unprojected rows keep their
  // text.
  const std::size_t proj = text.find("Projected Derivative Dipole");
  for (const char* title : {"Projected Derivative Dipole", "Projected Infra Red"}) {
    const std::size_t at = text.find(title, proj);
    const std::size_t row1 = text.find("    1        0.000 ||", at);
    const std::size_t row7 = text.find(table, at);
    ASSERT_NE(row7, std::string::npos);
    std::string line7 = text.substr(row7, text.find('\n', row7) - row7);
    std::string line1 = text.substr(row1, text.find('\n', row1) - row1);
    // Mode 1 takes the bend's numbers with a negative frequency, mode 7 becomes a rotation.
    std::string new1 = "    1    -2170.090 ||" + line7.substr(table.size());
    std::string new7 = "    7        0.000 ||" + line1.substr(table.size());
    // Row 7 is replaced before row 1 because row 1 lies earlier, so its offset stays valid even if
    // the new row 7 has another length. The reverse order could shift row 7.
    text.replace(row7, line7.size(), new7);
    text.replace(row1, line1.size(), new1);
  }
  Loaded l;
  test::LoadText(l, text, kNWChem);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  // The reader keeps the imaginary mode 1 and NWChem's modes 8 and 9, so the count stays at three.
  ASSERT_EQ(m.ModeCount, 3);
  EXPECT_EQ(m.Freq[1], -2170.09f);
  EXPECT_EQ(m.IrIntensity[1], 7.236f);
  EXPECT_EQ(m.Freq[2], 4139.805f);
  EXPECT_EQ(m.Freq[3], 4390.86f);
}

TEST(NWChemReader, ElementsComeFromTheTags) {
  // Each case puts a tag and a nuclear charge on atom 1. Every tag is padded to 7 characters.
  struct Case {
    const char* tag;
    const char* charge;
    int z;
  } cases[] = {
      {"O1     ", "8.0000", 8}, {"o_a    ", "8.0000", 8}, {"Os     ", "76.0000", 76},
      {"Os     ", "8.0000", 8},  // "Os" and "O" are elements: the charge decides
      {"Bq1    ", "0.0000", 0}, {"X      ", "0.0000", 0},
  };
  const std::string text = ReadFile(DataFile("nwchem/water_nwchem7.out"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    std::string t = text;
    const std::string from =
        "    1 O                    8.0000     0.00000000     0.00000000     0.149";
    // "O" plus 20 spaces and a tag plus 14 spaces both take 21 characters, so the charge and
    // coordinates stay in the original columns.
    t = test::Replaced(t, from,
                       std::string("    1 ") + c.tag + "              " + c.charge +
                           "     0.00000000     0.00000000     0.149");
    Loaded l;
    test::LoadText(l, t, kNWChem);
    ASSERT_TRUE(l.outcome.loaded);
    // The element comes from the tag's leading letters, and the charge chooses between readings
    // such as Os and O. Bq1 and X with charge 0 give atomic number 0.
    EXPECT_EQ(l.model.AtomType[1], c.z);
  }
  // "Qq" starts with no element symbol, so the file is refused at column 7, where the tag begins.
  std::string t = test::Replaced(
      text, "    1 O                    8.0000     0.00000000     0.00000000     0.149",
      "    1 Qq                   8.0000     0.00000000     0.00000000     0.149");
  const std::string msg = test::RefusalOfText(t, kNWChem);
  EXPECT_NE(msg.find(":40:7: expected a tag that starts with an element symbol for atom 1"),
            std::string::npos)
      << msg;
}

// ---- Broken files ----------------------------------------------------------------------------

TEST(NWChemReader, RefusesBrokenFilesWithTheirLine) {
  const std::string good = ReadFile(DataFile("nwchem/water_nwchem7.out"));
  // Each case names either a broken fixture (path) or an edited copy of the good file (text); the
  // other field stays empty.
  struct Case {
    std::string name;
    std::string path;
    std::string text;
    std::string phrase;
  } cases[] = {
      {"cut", DataFile("nwchem/bad/cut_in_mode_block.out"), "",
       "cut_in_mode_block.out:257:1: the file ends inside the projected normal modes of line 231, "
       "in the block of modes 7 to 9, before row 5"},
      {"bad number", DataFile("nwchem/bad/bad_number.out"), "",
       "bad_number.out:256:17: expected a number for mode 7 in row 4, found \"-0.43l41\""},
      {"IR table short", "",
       test::Replaced(good, "    9     4390.860 ||    0.030749", " ---------- "),
       ":296: the table \"Projected Infra Red Intensities\" of line 285 lists 8 modes"},
      {"no P.Frequency", "",
       test::Replaced(good, "P.Frequency     2170.09", "Frequency       2170.09"),
       "expected the \"P.Frequency\" line"},
      {"no km/mol", "",
       test::Replaced(good,
                      "Projected Infra Red Intensities\n  Mode   [cm**-1]  || [atomic units] "
                      "[(debye/angs)**2] [(KM/mol)]",
                      "Projected Infra Red Intensities\n  Mode   [cm**-1]  || [atomic units] "
                      "[(debye/angs)**2] [(KJ/mol)]"),
       "with a \"[(KM/mol)]\" column"},
      {"atom too many", "",
       test::Replaced(
           good, "    3 H                    1.0000     0.75808494     0.00000000    -0.48678558\n",
           "    3 H                    1.0000     0.75808494     0.00000000    -0.48678558\n"
           "    4 H                    1.0000     1.75808494     0.00000000    -0.48678558\n"),
       "3N = 12"},
      {"row too long", "",
       replacedAfter(good, "(Projected", "           4    -0.43141    -0.55678     0.52075",
                     "           4    -0.43141    -0.55678     0.52075     9.99999"),
       ":256:54: row 4 of the projected normal modes of line 231, in the block of modes 7 to 9, "
       "holds more than the 3 values of its block"},
      {"no modes", "", good.substr(0, good.find("Vibrational analysis")),
       "no projected normal modes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string msg =
        c.path.empty() ? test::RefusalOfText(c.text, kNWChem) : test::Refusal(c.path, kNWChem);
    // Only a fragment is compared, so the full message may carry more text around it.
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << msg;
  }
}

// A file cut inside the projected modes or inside one of their tables is refused; one cut
// between them (the tables are optional) loads what it holds.
TEST(NWChemReader, EveryCutInsideABlockIsRefused) {
  const std::vector<std::string> lines = SplitLines(ReadFile(DataFile("nwchem/water_nwchem7.out")));
  const int modes = test::LineOf(lines, "          NORMAL MODE EIGENVECTORS", 200);
  const int dipoles = test::LineOf(lines, " Normal Eigenvalue ||    Projected Derivative", modes);
  const int ir = test::LineOf(lines, " Normal Eigenvalue ||           Projected Infra", modes);
  const int lastRow = dipoles - 5;  // row 9 of the last block, then blank lines and a rule
  // Indexing lines with lastRow - 1 reaches row 9, so a file of lastRow lines ends with the last
  // eigenvector row.
  ASSERT_TRUE(test::StartsWith(lines[lastRow - 1], "           9 "));
  const int end = test::LineOf(lines, " vib:animation", ir);
  // (first, last): a file of `cut` lines with first <= cut < last is cut inside the block.
  const std::pair<int, int> blocks[] = {{modes, lastRow}, {dipoles, dipoles + 12}, {ir, ir + 12}};
  int refused = 0;
  // Every cut length is tried, from just before the eigenvector heading up to the animation line.
  for (int cut = modes - 1; cut < end; ++cut) {
    bool inside = false;
    // A cut is inside a block when the file keeps the block's first line but not its last.
    for (const auto& [first, last] : blocks) inside = inside || (first <= cut && cut < last);
    const std::string text = test::JoinLines(lines, static_cast<std::size_t>(cut));
    if (inside) {
      const std::string msg = test::RefusalOfText(text, kNWChem);
      EXPECT_NE(msg.find("the file ends inside"), std::string::npos)
          << "cut at " << cut << ": " << msg;
      ++refused;
    } else if (cut >= lastRow) {
      Loaded l;
      test::LoadText(l, text, kNWChem);
      EXPECT_TRUE(l.outcome.loaded) << "cut at " << cut;
      // Mode 3 has its intensity only when the IR table is whole; a cut before the table's end
      // leaves it NaN.
      if (cut >= ir + 12)
        EXPECT_EQ(l.model.IrIntensity[3], 29.976f) << "cut at " << cut;
      else
        EXPECT_TRUE(std::isnan(l.model.IrIntensity[3])) << "cut at " << cut;
    }
  }
  // More than 50 refusals show that the block ranges found above are not empty.
  EXPECT_GT(refused, 50);
}

// ---- The real output of the corpus -----------------------------------------------------------

// What a plain scan of an NWChem output finds, independent of the reader.
struct Listing {
  // One x, y, z row per atom, in Angstrom, in file order.
  std::vector<std::vector<double>> xyz;
  std::map<int, std::vector<double>> modes;  // projected, by NWChem's mode number
  std::map<int, std::vector<double>> ir;     // projected table: freq, then the four columns
};

// Parses the file without the reader: the Angstrom geometry, then the projected eigenvector
// blocks, then the projected IR table. It walks the lines in that order and expects each section
// to exist.
Listing scanNWChem(const std::string& path) {
  Listing l;
  const std::vector<std::string> lines = SplitLines(ReadFile(path));
  std::size_t i = 0;
  while (lines[i].find("Output coordinates in angstroms") == std::string::npos) ++i;
  // The first atom row lies four lines past the title, and the table ends at the first empty line.
  for (i += 4; !lines[i].empty(); ++i) {
    std::istringstream s(lines[i]);
    int n;
    std::string tag;
    double q, x, y, z;
    // The row's fields are index, tag, charge, x, y and z; only the coordinates are kept.
    s >> n >> tag >> q >> x >> y >> z;
    l.xyz.push_back({x, y, z});
  }
  while (lines[i].find("(Projected Frequencies") == std::string::npos) ++i;
  // These are the mode numbers of the current block, read from its header row.
  std::vector<int> cols;
  // The scan stops at the "Normal Eigenvalue" heading of the tables that follow the eigenvectors.
  for (; lines[i].find("Normal Eigenvalue") == std::string::npos; ++i) {
    std::istringstream s(lines[i]);
    std::vector<std::string> t;
    for (std::string w; s >> w;) t.push_back(w);
    // Blank lines, P.Frequency rows, parenthesised headings and rules carry no eigenvector values.
    if (t.empty() || t[0] == "P.Frequency" || t[0][0] == '(' || t[0][0] == '-') continue;
    // A row without a decimal point is a block header of mode numbers such as "7 8 9", and it
    // replaces cols.
    if (lines[i].find('.') == std::string::npos) {
      cols.clear();
      for (const std::string& w : t) cols.push_back(std::stoi(w));
      continue;
    }
    // Token 0 is the coordinate index and token c belongs to mode cols[c-1]. For example, "4
    // -0.43141 -0.55678 0.52075" under header 7 8 9 appends -0.43141 to mode 7.
    for (std::size_t c = 1; c < t.size(); ++c) l.modes[cols[c - 1]].push_back(std::stod(t[c]));
  }
  while (lines[i].find("Projected Infra Red Intensities") == std::string::npos) ++i;
  // The first row follows three lines after the title, and a dashed rule ends the table.
  for (i += 3; lines[i].find("-----") == std::string::npos; ++i) {
    std::istringstream s(lines[i]);
    int j;
    double f, a, b, km, arb;
    std::string bars;
    // bars takes the "||" between the frequency and the intensity columns.
    s >> j >> f >> bars >> a >> b >> km >> arb;
    l.ir[j] = {f, a, b, km, arb};
  }
  return l;
}

TEST(NWChemReader, LoadsTheCorpusOutputWithAllItsNumbers) {
  const std::string dir = test::CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "corpus folder ../shared/corpus is absent";
  const std::string path = dir + "/nwchem70_dvb_ir.out";
  // The scan and the reader read the same file independently, so every number is checked against
  // the file itself.
  const Listing s = scanNWChem(path);
  const Loaded l = Load(path, kNWChem);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  ASSERT_EQ(m.AtomCount, 20);
  ASSERT_EQ(s.xyz.size(), 20u);
  ASSERT_EQ(m.ModeCount, 54);
  for (int i = 1; i <= 20; ++i) {
    // Ten carbons (atoms 1 to 6, 11, 12, 15 and 16) and ten hydrogens.
    EXPECT_EQ(m.AtomType[i], i <= 6 || i == 11 || i == 12 || i == 15 || i == 16 ? 6 : 1) << i;
    for (int a = 1; a <= 3; ++a) EXPECT_NEAR(ReadCoord(m, i, a), s.xyz[i - 1][a - 1], 2e-6);
  }
  // The vibrations are NWChem's modes 7..60.
  for (int k = 1; k <= 54; ++k) {
    // Six translations and rotations precede the vibrations in NWChem's numbering.
    const int j = k + 6;
    SCOPED_TRACE("mode " + std::to_string(k));
    // at throws if the scan found no IR row for mode j.
    const std::vector<double>& ir = s.ir.at(j);
    EXPECT_EQ(m.Freq[k], static_cast<float>(ir[0]));
    EXPECT_EQ(m.IrIntensity[k], static_cast<float>(ir[3]));
    // The relative tolerance is 1e-6, and the added 1e-12 lets near-zero strengths still compare.
    EXPECT_NEAR(m.DipStrength[k], DipoleStrengthOfIr(ir[3], ir[0]),
                1e-6 * m.DipStrength[k] + 1e-12);
    expectMode(m, k, s.modes.at(j));
  }
  // Spot checks against the file's own text.
  EXPECT_EQ(m.Freq[1], 49.010f);
  EXPECT_EQ(m.Freq[54], 3546.649f);
  EXPECT_EQ(m.IrIntensity[45], 98.896f);  // mode 51, 3394.043 cm-1
  EXPECT_NEAR(ReadCoord(m, 19, 2), -4.93192286, 2e-6);
  EXPECT_EQ(l.form.Edit3, "54");
  EXPECT_EQ(DetectFormat(path), kNWChem);
}

}  // namespace
}  // namespace nmv
