// The Molden reader: sections in any order and case, Bohr to Angstrom, [INT], zero-frequency
// modes, the real CP2K file of the corpus and what the batch commands make of it. Its malformed
// files are in the table it shares with the ORCA reader, orca_molden_common_test.cpp.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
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

constexpr auto kMolden = InputFormatId::Molden;
constexpr double kBohr = 0.529177210903;

float length(const vector& v) {
  return std::sqrt(v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
}

const double kWaterXyz[3][3] = {
    {0.0, 0.0, 0.119262}, {0.0, 0.763239, -0.477047}, {0.0, -0.763239, -0.477047}};
const double kWaterFreq[3] = {1625.12, 3801.45, 3912.78};
const double kWaterIr[3] = {68.431011, 2.341850, 30.785227};
const float kWaterModes[3][9] = {
    {0.0f, 0.0f, -0.068521f, 0.0f, -0.427043f, 0.543817f, 0.0f, 0.427043f, 0.543817f},
    {0.0f, 0.0f, 0.048614f, 0.0f, 0.583021f, -0.385853f, 0.0f, -0.583021f, -0.385853f},
    {0.0f, -0.069845f, 0.0f, 0.0f, 0.554216f, -0.429773f, 0.0f, 0.554216f, 0.429773f}};

// The fixtures hold the Angstrom geometry divided by the Bohr radius, printed to 6 decimals.
void expectWater(const Loaded& l, bool intensities) {
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  ASSERT_EQ(m.AtomCount, 3);
  ASSERT_EQ(m.ModeCount, 3);
  EXPECT_EQ(m.AtomType[1], 8);
  EXPECT_EQ(m.AtomSymbol[1], " O");
  EXPECT_EQ(m.AtomType[2], 1);
  EXPECT_EQ(m.AtomSymbol[2], " H");
  for (int i = 1; i <= 3; ++i)
    for (int a = 1; a <= 3; ++a) EXPECT_NEAR(ReadCoord(m, i, a), kWaterXyz[i - 1][a - 1], 1e-6);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(m.Freq[k], static_cast<float>(kWaterFreq[k - 1]));
    for (int r = 1; r <= 9; ++r) EXPECT_EQ(m.CartDisp[r][k], kWaterModes[k - 1][r - 1]);
    const double d = intensities ? DipoleStrengthOfIr(kWaterIr[k - 1], kWaterFreq[k - 1]) : 0.0;
    if (intensities)
      EXPECT_FLOAT_EQ(m.IrIntensity[k], static_cast<float>(kWaterIr[k - 1]));  // km/mol
    else
      EXPECT_TRUE(std::isnan(m.IrIntensity[k]));  // unknown without [INT]
    EXPECT_NEAR(m.DipStrength[k], d, 1e-6 * d);   // kept by the post-load steps
    EXPECT_EQ(length(m.ElDipole[k]), 0.0f);       // the file gives no direction
  }
  // file.tab shows the same strength.
  if (intensities) {
    EXPECT_NE(l.table.find(
                  test::Fmt("%.4E", DipoleStrengthOfIr(kWaterIr[0], kWaterFreq[0])).substr(0, 6)),
              std::string::npos)
        << l.table;
  }
  EXPECT_EQ(l.form.Edit3, "3");
  EXPECT_EQ(l.form.Label2, "3 atoms");
}

TEST(MoldenReader, ReadsTheSectionsInAnyOrderAndCase) {
  const Loaded plain = Load(DataFile("molden/water.molden"), kMolden);
  expectWater(plain, true);
  EXPECT_TRUE(plain.outcome.warnings.empty());
  EXPECT_EQ(plain.model.RamanActivity[1], 0.0f);

  // Six zero modes first, "Vibration" indented, E notation, lower-case symbols, [INT] with a
  // Raman column, sections in another order among [Atoms], [GTO] and [MO].
  const Loaded psi = Load(DataFile("molden/water_zero_modes_raman.molden"), kMolden);
  expectWater(psi, true);
  EXPECT_EQ(psi.model.RamanActivity[2], 78.90123f);  // "7.890123E+01"
  ASSERT_EQ(psi.outcome.warnings.size(), 1u);
  EXPECT_NE(psi.outcome.warnings[0].find("left out 6 of the 9 modes"), std::string::npos)
      << psi.outcome.warnings[0];

  // Atomic numbers for symbols, a listing before the first section, no [INT].
  expectWater(Load(DataFile("molden/water_atomic_numbers.molden"), kMolden), false);

  // Numbered labels.
  const std::string text = ReadFile(DataFile("molden/water.molden"));
  Loaded numbered;
  test::LoadText(numbered,
                 test::Replaced(test::Replaced(text, "\n O  ", "\n O1 "), "\n H  ", "\n h12"),
                 kMolden);
  expectWater(numbered, true);

  // A closing text line after the last vibration (COLUMBUS) ends the section.
  Loaded columbus;
  test::LoadText(columbus, test::Replaced(text, " [INT]", " --> end of molden input\n [INT]"),
                 kMolden);
  expectWater(columbus, true);
}

// ---- The CP2K file of the corpus -------------------------------------------------------------

TEST(MoldenReader, LoadsTheCp2kFileOfTheCorpusWithAllItsNumbers) {
  const std::string dir = test::CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "corpus folder ../shared/corpus is absent";
  const std::string path = dir + "/molden_cp2k_c6h6_vibrations.mol";
  // A plain scan: every section is a run of lines after its bracketed name.
  std::vector<std::vector<double>> xyz, modes;
  std::vector<double> freq, ir;
  std::string section;
  for (const std::string& line : SplitLines(ReadFile(path))) {
    std::istringstream s(line);
    std::string first;
    s >> first;
    if (first.empty()) continue;
    if (first.front() == '[') {
      section = first;
      continue;
    }
    std::vector<double> v;
    for (double x; s >> x;) v.push_back(x);
    if (section == "[FREQ]") freq.push_back(std::stod(first));
    if (section == "[INT]") ir.push_back(std::stod(first));
    if (section == "[FR-COORD]") xyz.push_back(v);
    if (section == "[FR-NORM-COORD]") {
      if (first == "vibration") {
        modes.emplace_back();
      } else {
        modes.back().push_back(std::stod(first));
        modes.back().insert(modes.back().end(), v.begin(), v.end());
      }
    }
  }
  ASSERT_EQ(xyz.size(), 12u);
  ASSERT_EQ(freq.size(), 30u);

  const Loaded l = Load(path, kMolden);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  ASSERT_EQ(m.AtomCount, 12);
  ASSERT_EQ(m.ModeCount, 30);
  EXPECT_TRUE(l.outcome.warnings.empty());
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(m.AtomType[i], i % 2 == 1 ? 6 : 1);
    for (int a = 1; a <= 3; ++a)
      EXPECT_NEAR(ReadCoord(m, i, a), xyz[i - 1][a - 1] * kBohr, 2e-6) << i << " " << a;
  }
  for (int k = 1; k <= 30; ++k) {
    SCOPED_TRACE("mode " + std::to_string(k));
    EXPECT_EQ(m.Freq[k], static_cast<float>(freq[k - 1]));
    const double d = DipoleStrengthOfIr(ir[k - 1], freq[k - 1]);
    EXPECT_EQ(m.IrIntensity[k], static_cast<float>(ir[k - 1]));  // km/mol as printed
    EXPECT_NEAR(m.DipStrength[k], d, 1e-6 * d + 1e-15);
    ASSERT_EQ(modes[k - 1].size(), 36u);
    for (int r = 1; r <= 36; ++r)
      ASSERT_EQ(m.CartDisp[r][k], static_cast<float>(modes[k - 1][r - 1]));
  }
  // Benzene's C-C and C-H bonds from the radii by atomic number.
  EXPECT_EQ(m.NeighbourCount[1], 3);
  EXPECT_EQ(DetectFormat(path), kMolden);
}

// ---- Downstream: the batch commands on a Molden file ------------------------------------------

TEST(MoldenReader, BatchCommandsRecogniseAndUseAMoldenFile) {
  if (!std::filesystem::exists(test::NmvProgram())) GTEST_SKIP() << "the nmv program is not built";
  const std::string dir = test::CorpusDir();
  const std::string path =
      dir.empty() ? DataFile("molden/water.molden") : dir + "/molden_cp2k_c6h6_vibrations.mol";
  const int modes = dir.empty() ? 3 : 30;
  test::TempDir work;
  auto run = [&](const std::string& args, std::string* out) {
    return test::RunNmv(work.path(), args, out);
  };
  std::string out;
  ASSERT_EQ(run("info --json '" + path + "'", &out), 0) << out;
  const auto j = nlohmann::json::parse(out.substr(out.find('{')));
  EXPECT_EQ(j["format"], "molden");
  EXPECT_EQ(j["mode_count"], modes);
  double strongest = 0;
  for (const auto& mode : j["modes"])
    strongest = std::max(strongest, mode["dip_strength"].get<double>());
  EXPECT_GT(strongest, 0.0);
  for (const char* side : {"file.tab", "file.x", "file.sc", "dapo.txt"})
    EXPECT_FALSE(ReadFile(work.file(side)).empty()) << side;

  ASSERT_EQ(run("render '" + path + "' --mode 2 --size 320x240 -o m.png", &out), 0) << out;
  EXPECT_EQ(ReadFile(work.file("m.png")).substr(0, 4), "\x89PNG");
  ASSERT_EQ(run("animate '" + path + "' --mode 2 --size 160x120 -o m.gif", &out), 0) << out;
  EXPECT_EQ(ReadFile(work.file("m.gif")).substr(0, 6), "GIF89a");
}

}  // namespace
}  // namespace nmv
