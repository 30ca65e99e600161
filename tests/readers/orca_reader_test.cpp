// The ORCA reader: versions 4 to 6, linear molecules, imaginary modes, several jobs, the real
// outputs of the corpus and what the batch commands make of them. Its malformed files are in the
// table it shares with the Molden reader, orca_molden_common_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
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

constexpr auto kOrca = InputFormatId::Orca;

// The transition dipole has the strength D and the direction the file gives.
void expectDipole(const MoleculeModel& m, int k, double d, const std::vector<double>& t) {
  SCOPED_TRACE("mode " + std::to_string(k));
  // The tolerance is one part in a million of d plus 1e-12, so that an expected strength of zero,
  // as for the CO2 symmetric stretch, still has a band above zero.
  EXPECT_NEAR(m.DipStrength[k], d, 1e-6 * d + 1e-12);
  // The expected vector has the direction of t and the length sqrt(d). For example, t = (0, 0,
  // -8.272304) gives (0, 0, -sqrt(d)). A zero t, as for a mode with no IR row, expects all three
  // components to be 0.
  const double tl = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
  // ElDipole is indexed from 1, so a runs over x, y and z as 1 to 3 while t is indexed from 0.
  for (int a = 1; a <= 3; ++a)
    EXPECT_NEAR(m.ElDipole[k][a], tl > 0 ? std::sqrt(d) * t[a - 1] / tl : 0.0, 1e-6);
}

// ---- The water fixtures of every version -----------------------------------------------------

const double kWaterXyz[3][3] = {
    {0.0, 0.0, 0.119262}, {0.0, 0.763239, -0.477047}, {0.0, -0.763239, -0.477047}};
// These are the water values the fixtures print: frequencies in cm**-1, nine displacement rows per
// mode (atom 1 x, y, z, then atom 2 and atom 3), and each mode's transition dipole vector T.
const double kWaterFreq[3] = {1625.12, 3801.45, 3912.78};
const float kWaterModes[3][9] = {
    {0.0f, 0.0f, -0.068521f, 0.0f, -0.427043f, 0.543817f, 0.0f, 0.427043f, 0.543817f},
    {0.0f, 0.0f, 0.048614f, 0.0f, 0.583021f, -0.385853f, 0.0f, -0.583021f, -0.385853f},
    {0.0f, -0.069845f, 0.0f, 0.0f, 0.554216f, -0.429773f, 0.0f, 0.554216f, 0.429773f}};
// Only the direction of each T matters, because expectDipole scales it to the length the strength
// gives.
const std::vector<double> kWaterT[3] = {{0, 0, -8.272304}, {0, 0, 1.530310}, {0, -5.548444, 0}};

// ir holds each mode's intensity in km/mol. DipoleStrengthOfIr turns it into the strength expected
// for that mode's frequency.
void expectWater(const Loaded& l, const double (&ir)[3]) {
  const MoleculeModel& m = l.model;
  // An ASSERT failing inside this helper returns from the helper only. The caller's later checks
  // still run.
  ASSERT_TRUE(l.outcome.loaded);
  ASSERT_EQ(m.AtomCount, 3);
  ASSERT_EQ(m.ModeCount, 3);
  // Model arrays are indexed from 1. Atom 1 is oxygen (atomic number 8), and one-letter symbols
  // carry a leading space to fill two characters.
  EXPECT_EQ(m.AtomType[1], 8);
  EXPECT_EQ(m.AtomSymbol[1], " O");
  EXPECT_EQ(m.AtomType[3], 1);
  EXPECT_EQ(m.AtomSymbol[3], " H");
  for (int i = 1; i <= 3; ++i)
    for (int a = 1; a <= 3; ++a) EXPECT_NEAR(ReadCoord(m, i, a), kWaterXyz[i - 1][a - 1], 2e-6);
  for (int k = 1; k <= 3; ++k) {
    // The comparison is exact, so the reader must parse the printed frequency to the same float as
    // this cast of the constant.
    EXPECT_EQ(m.Freq[k], static_cast<float>(kWaterFreq[k - 1]));
    // Row r of CartDisp is 3 (atom - 1) + axis and column k is the mode, matching the order of
    // kWaterModes' inner arrays.
    for (int r = 1; r <= 9; ++r) EXPECT_EQ(m.CartDisp[r][k], kWaterModes[k - 1][r - 1]);
    expectDipole(m, k, DipoleStrengthOfIr(ir[k - 1], kWaterFreq[k - 1]), kWaterT[k - 1]);
  }
  // Edit3 shows the mode count and Label2 the atom count. The linear CO2 test below expects
  // Label3Visible true, while water, which is not linear, expects it false.
  EXPECT_EQ(l.form.Edit3, "3");
  EXPECT_EQ(l.form.Label2, "3 atoms");
  EXPECT_FALSE(l.form.Label3Visible);
}

TEST(OrcaReader, ReadsEveryVersionsLayout) {
  // ORCA 4 keeps the intensity in km/mol in its T**2 column; ORCA 5 and 6 in the "Int" column,
  // printed with two decimals.
  const double t2[3] = {68.431011, 2.341850, 30.785227};
  // The strengths expected from ORCA 5 and 6 come from these rounded values, not from the T**2
  // values, so the two versions give slightly different expected strengths.
  const double intColumn[3] = {68.43, 2.34, 30.79};
  // ir binds by reference to t2 or intColumn, and both outlive the loop.
  struct Case {
    const char* file;
    const double (&ir)[3];
    bool raman;
  } cases[] = {
      {"orca/water_orca40.out", t2, false},                  // no scaling-factor line
      {"orca/water_orca42.out", t2, true},                   // scaling-factor line, Raman table
      {"orca/water_orca50.out", intColumn, true},            // "Int" column
      {"orca/water_orca60_symmetry.out", intColumn, false},  // irreps, ten-column block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Loaded l = Load(DataFile(c.file), kOrca);
    expectWater(l, c.ir);
    const MoleculeModel& m = l.model;
    if (c.raman) {
      // Only files with a Raman table give mode 2 an activity and a depolarisation ratio. The
      // others leave the activity at 0.
      EXPECT_EQ(m.RamanActivity[2], 78.901234f);
      EXPECT_EQ(m.DepolRatio[2], 0.165432f);
    } else {
      EXPECT_EQ(m.RamanActivity[2], 0.0f);
    }
    // file.tab shows the strengths the picture shows.
    EXPECT_NE(l.table.find("1625.120"), std::string::npos) << l.table;
  }
}

TEST(OrcaReader, LinearMoleculeHasFiveRigidRowsAndItsIrTableStartsAtRowFive) {
  const Loaded l = Load(DataFile("orca/co2_linear_orca50.out"), kOrca);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  // CO2 has 3 atoms and 9 coordinates, so 4 vibrations leave 9 - 4 = 5 rigid rows ahead of the
  // first mode in ORCA's numbering.
  ASSERT_EQ(m.ModeCount, 4);
  EXPECT_TRUE(l.form.Label3Visible);
  const double freq[4] = {667.38, 667.38, 1388.15, 2349.16};
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(m.Freq[k], static_cast<float>(freq[k - 1]));
  // Row 6 is atom 2 z in mode 3, and row 3 is atom 1 z in mode 4.
  EXPECT_EQ(m.CartDisp[6][3], 0.5f);
  EXPECT_EQ(m.CartDisp[3][4], 0.6f);
  // The two degenerate bends share one intensity and frequency but keep their own T directions,
  // along x and along y.
  expectDipole(m, 1, DipoleStrengthOfIr(30.5, 667.38), {0.1, 0, 0});
  expectDipole(m, 2, DipoleStrengthOfIr(30.5, 667.38), {0, 0.1, 0});
  expectDipole(m, 3, 0.0, {0, 0, 0});  // symmetric stretch: no row
  expectDipole(m, 4, DipoleStrengthOfIr(550.2, 2349.16), {0, 0, -0.3});
}

TEST(OrcaReader, KeepsImaginaryModesWithTheirNegativeFrequency) {
  const Loaded l = Load(DataFile("orca/water_imaginary_orca50.out"), kOrca);
  const MoleculeModel& m = l.model;
  ASSERT_EQ(m.ModeCount, 3);
  // The imaginary mode keeps its sign and stays mode 1, ahead of the real modes.
  EXPECT_EQ(m.Freq[1], -412.37f);
  EXPECT_EQ(m.DipStrength[1], 0.0f);  // ORCA leaves imaginary modes out of the IR table
  // The IR rows of the real modes still land on their own modes: mode 2 gets water's first
  // intensity and T, and mode 3 the second.
  expectDipole(m, 2, DipoleStrengthOfIr(68.43, 1625.12), kWaterT[0]);
  expectDipole(m, 3, DipoleStrengthOfIr(2.34, 3801.45), kWaterT[1]);
  EXPECT_NE(l.table.find("-412.370"), std::string::npos) << l.table;
}

TEST(OrcaReader, TakesTheLastAnalysisAndTheGeometryItBelongsTo) {
  // An optimisation (two geometries), the frequencies, then a second job at a moved geometry
  // without frequencies.
  const double ir[3] = {68.43, 2.34, 30.79};
  // The optimisation's earlier geometry and the second job without frequencies must both be passed
  // over, so the result equals the single-job water.
  expectWater(Load(DataFile("orca/two_jobs_orca50.out"), kOrca), ir);

  // A second job with its own analysis wins, with its own geometry.
  const std::string one = ReadFile(DataFile("orca/water_orca50.out"));
  // The copy moves the oxygen's x to 0.25 and changes the first frequency, so values from the
  // second job can be told apart from the first.
  std::string moved = one;
  moved = test::Replaced(moved, "  O       0.000000", "  O       0.250000");
  moved = test::Replaced(moved, "   1625.12 cm**-1", "   1600.00 cm**-1");
  Loaded l;
  // Both jobs are in one text, separated by $new_job. The checks below take their values from the
  // second one.
  test::LoadText(l, one + "\n$new_job\n" + moved, kOrca);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_EQ(l.model.Freq[1], 1600.0f);
  EXPECT_NEAR(ReadCoord(l.model, 1, 1), 0.25, 2e-6);
}

// ---- The real outputs of the corpus ----------------------------------------------------------

// What a plain scan of an ORCA output finds, independent of the reader.
struct Listing {
  // Each atom's Cartesian coordinates in Angstrom, in file order.
  std::vector<std::vector<double>> xyz;                 // [atom] x y z
  // Frequencies by ORCA row j, counting from 0 and including the rigid rows.
  std::vector<double> freq;                             // [row j]
  // Keyed by ORCA's mode index j. A normal-mode column holds 3N values. An IR or Raman entry holds
  // the numbers after "j:" on that row.
  std::map<int, std::vector<double>> modes, ir, raman;  // [column j] values
};

// Parentheses and colons become spaces, then tokens are read as numbers until the first token that
// is not wholly a number. For example, "   6:   1625.12 cm**-1" gives {6, 1625.12}.
std::vector<double> numbersOf(std::string line) {
  for (char& c : line)
    if (c == '(' || c == ')' || c == ':') c = ' ';
  std::vector<double> out;
  std::istringstream s(line);
  for (std::string t; s >> t;) {
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // end stops short of the token's end when the token has any text after a number, so a trailing
    // unit or word ends the list.
    if (*end != '\0') break;
    out.push_back(v);
  }
  return out;
}

// A single cursor i is shared by every search. find moves it forward to the next line that starts
// with the title, so coordinates, frequencies and normal modes are looked for in that order, each
// after the previous one.
Listing scanOrca(const std::string& path) {
  Listing l;
  const std::vector<std::string> lines = SplitLines(ReadFile(path));
  std::size_t i = 0;
  auto find = [&](const std::string& title) {
    while (i < lines.size() && lines[i].find(title) != 0) ++i;
    return i < lines.size();
  };
  EXPECT_TRUE(find("CARTESIAN COORDINATES (ANGSTROEM)"));
  // Skipping two lines passes over the title and its underline. The atom lines end at the first
  // blank line.
  for (i += 2; !lines[i].empty(); ++i) {
    std::istringstream s(lines[i]);
    std::string sym;
    double x, y, z;
    s >> sym >> x >> y >> z;
    l.xyz.push_back({x, y, z});
  }
  // n3 = 3N is the count of frequency rows and of normal-mode columns, rigid ones included.
  const std::size_t n3 = 3 * l.xyz.size();
  EXPECT_TRUE(find("VIBRATIONAL FREQUENCIES"));
  for (; l.freq.size() < n3; ++i)
    if (lines[i].find(" cm**-1") != std::string::npos) l.freq.push_back(numbersOf(lines[i])[1]);
  EXPECT_TRUE(find("NORMAL MODES"));
  std::vector<int> cols;
  // Blocks are read until n3 columns exist and the last one (the map's highest key) has all n3
  // values. A line without a '.' is a header that gives the column indices of the next rows. A
  // data line starts with its row index, followed by one value per header column.
  while (l.modes.size() < n3 || l.modes.rbegin()->second.size() < n3) {
    ++i;
    const std::vector<double> v = numbersOf(lines[i]);
    if (v.empty()) continue;
    if (lines[i].find('.') == std::string::npos) {
      cols.assign(v.begin(), v.end());
      continue;
    }
    for (std::size_t c = 1; c < v.size(); ++c)
      l.modes[static_cast<int>(cols[c - 1])].push_back(v[c]);
  }
  for (const char* title : {"IR SPECTRUM", "RAMAN SPECTRUM"}) {
    // Each table search restarts from the top, and a missing table, such as the Raman table of an
    // IR-only output, is skipped.
    i = 0;
    if (!find(title)) continue;
    auto& table = std::string(title) == "IR SPECTRUM" ? l.ir : l.raman;
    // Three lines after the title are skipped. A row is a line with a colon among its first six
    // characters. Lines before the first row are passed over, and the first non-row line after any
    // rows ends the table.
    for (i += 3; i < lines.size(); ++i) {
      if (lines[i].find(':') == std::string::npos || lines[i].find(':') > 5) {
        if (!table.empty()) break;
        continue;
      }
      const std::vector<double> v = numbersOf(lines[i]);
      table[static_cast<int>(v[0])] = std::vector<double>(v.begin() + 1, v.end());
    }
  }
  return l;
}

void expectListing(const std::string& file, int modes, bool raman) {
  const std::string dir = test::CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "corpus folder ../shared/corpus is absent";
  const std::string path = dir + "/" + file;
  const Listing s = scanOrca(path);
  const Loaded l = Load(path, kOrca);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  ASSERT_EQ(m.AtomCount, static_cast<int>(s.xyz.size()));
  ASSERT_EQ(m.ModeCount, modes);
  for (int i = 1; i <= m.AtomCount; ++i)
    for (int a = 1; a <= 3; ++a) EXPECT_NEAR(ReadCoord(m, i, a), s.xyz[i - 1][a - 1], 2e-6);
  // rigid is the number of ORCA rows ahead of the first vibration. For water, 9 - 3 = 6, so mode k
  // = 1 is ORCA row j = 6.
  const int rigid = 3 * m.AtomCount - modes;
  for (int k = 1; k <= modes; ++k) {
    const int j = k - 1 + rigid;
    SCOPED_TRACE("mode " + std::to_string(k));
    EXPECT_EQ(m.Freq[k], static_cast<float>(s.freq[j]));
    // CoordCount must equal the column's length, 3N, before every row is compared exactly.
    ASSERT_EQ(s.modes.at(j).size(), static_cast<std::size_t>(m.CoordCount));
    for (int r = 1; r <= m.CoordCount; ++r)
      ASSERT_EQ(m.CartDisp[r][k], static_cast<float>(s.modes.at(j)[r - 1])) << "row " << r;
    // at() makes a row missing from the scanned table end the test with an exception instead of
    // reading out of range.
    const std::vector<double>& ir = s.ir.at(j);  // freq eps Int T**2 TX TY TZ
    // Index 2 is the Int column, in km/mol, and indices 4 to 6 are TX, TY and TZ.
    expectDipole(m, k, DipoleStrengthOfIr(ir.at(2), s.freq[j]), {ir.at(4), ir.at(5), ir.at(6)});
    if (raman) {
      // Raman rows hold the frequency, the activity and the depolarisation ratio, in that order.
      EXPECT_EQ(m.RamanActivity[k], static_cast<float>(s.raman.at(j).at(1)));
      EXPECT_EQ(m.DepolRatio[k], static_cast<float>(s.raman.at(j).at(2)));
    }
  }
  // The same file must also be detected as ORCA by content, without the format being given.
  EXPECT_EQ(DetectFormat(path), kOrca);
}

TEST(OrcaReader, LoadsOrca5RamanOutputOfTheCorpusWithAllItsNumbers) {
  expectListing("orca50_dvb_raman.out", 54, true);
}

TEST(OrcaReader, LoadsOrca6SymmetryOutputOfTheCorpusWithAllItsNumbers) {
  expectListing("orca60_dvb_ir.out", 54, false);
}

// ---- Downstream: the batch commands on an ORCA file -------------------------------------------

TEST(OrcaReader, BatchCommandsRecogniseAndUseAnOrcaFile) {
  if (!std::filesystem::exists(test::NmvProgram())) GTEST_SKIP() << "the nmv program is not built";
  const std::string dir = test::CorpusDir();
  // Without the corpus, the water fixture stands in for the corpus file, with its 3 modes.
  const std::string path =
      dir.empty() ? DataFile("orca/water_orca60_symmetry.out") : dir + "/orca60_dvb_ir.out";
  const int modes = dir.empty() ? 3 : 54;
  test::TempDir work;
  auto run = [&](const std::string& args, std::string* out) {
    return test::RunNmv(work.path(), args, out);
  };
  std::string out;
  ASSERT_EQ(run("info --json '" + path + "'", &out), 0) << out;
  // Parsing starts at the first '{', so any text ahead of the JSON is ignored.
  const auto j = nlohmann::json::parse(out.substr(out.find('{')));
  EXPECT_EQ(j["format"], "orca");
  EXPECT_EQ(j["mode_count"], modes);
  double strongest = 0;
  for (const auto& mode : j["modes"])
    strongest = std::max(strongest, mode["dip_strength"].get<double>());
  // At least one mode with a strength above zero shows that the IR numbers reach the JSON.
  EXPECT_GT(strongest, 0.0);
  // The info command must leave each of these files, not empty, in the work folder.
  for (const char* side : {"file.tab", "file.x", "file.sc", "dapo.txt"})
    EXPECT_FALSE(ReadFile(work.file(side)).empty()) << side;

  ASSERT_EQ(run("render '" + path + "' --mode 2 --size 320x240 -o m.png", &out), 0) << out;
  // The PNG and GIF signatures show that render and animate wrote real images.
  EXPECT_EQ(ReadFile(work.file("m.png")).substr(0, 4), "\x89PNG");
  ASSERT_EQ(run("animate '" + path + "' --mode 2 --size 160x120 -o m.gif", &out), 0) << out;
  EXPECT_EQ(ReadFile(work.file("m.gif")).substr(0, 6), "GIF89a");
}

// The .hess file beside an output gives the model its Hessian, masses and dipole derivatives; a
// missing or unreadable one gives none without a word, one of another molecule a warning.
TEST(OrcaReader, KeepsTheHessianFileBesideTheOutput) {
  const Loaded with = Load(DataFile("orca/water_orca50.out"), kOrca);
  ASSERT_TRUE(with.outcome.loaded);
  // 81 = (3N)^2 for N = 3. The index 1 * 9 + 1 picks row 1 and column 1, counting from 0.
  ASSERT_EQ(with.model.Hessian.size(), 81u);
  EXPECT_NEAR(with.model.Hessian[1 * 9 + 1], 0.67266462924, 1e-10);
  // 27 = 3 x 9: three dipole components for each of the 9 Cartesian coordinates.
  EXPECT_EQ(with.model.DipoleDerivatives.size(), 27u);
  EXPECT_DOUBLE_EQ(with.model.DipoleDerivatives[0], -0.66);
  // These masses come from the .hess file's atom list.
  EXPECT_EQ(with.model.AtomMass[1], 15.999f);
  EXPECT_EQ(with.model.AtomMass[2], 1.008f);
  EXPECT_TRUE(with.outcome.warnings.empty());

  const std::string out = ReadFile(DataFile("orca/water_orca50.out"));
  const std::string hess = ReadFile(DataFile("orca/water_orca50.hess"));
  struct Case {
    const char* name;
    // An empty text means no .hess file is written at all, so none of the cases relies on an empty
    // file.
    std::string hess;  // empty: no .hess at all
    const char* warning;
  };
  const Case cases[] = {
      {"none", "", nullptr},
      {"unreadable", test::Replaced(hess, "$atoms\n3\n O", "$atoms\n3\n O  oxygen"), nullptr},
      {"cut", hess.substr(0, hess.find("     5    ")), nullptr},
      {"other molecule",
       "$hessian\n3\n 0 1 2\n0 1 0 0\n1 0 1 0\n2 0 0 1\n$atoms\n1\nO 15.999 0 0 0\n$end\n",
       "the Hessian file holds 1 atoms, the output 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder, so w.hess, named after w.out, comes only from this case.
    test::TempDir dir;
    test::WriteFile(dir.file("w.out"), out);
    if (!c.hess.empty()) test::WriteFile(dir.file("w.hess"), c.hess);
    const Loaded l = Load(dir.file("w.out"), kOrca);
    ASSERT_TRUE(l.outcome.loaded);
    EXPECT_TRUE(l.model.Hessian.empty());
    EXPECT_TRUE(l.model.DipoleDerivatives.empty());
    if (c.warning) {
      ASSERT_EQ(l.outcome.warnings.size(), 1u);
      EXPECT_NE(l.outcome.warnings[0].find(c.warning), std::string::npos) << l.outcome.warnings[0];
    } else {
      EXPECT_TRUE(l.outcome.warnings.empty());
    }
  }
}

}  // namespace
}  // namespace nmv
