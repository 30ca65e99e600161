// `nmv info` as a user runs it: output, JSON, exit codes, side files in the current folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "tests/test_support.h"

namespace nmv {
namespace {

const std::string kExample = test::SourceDir() + "/examples/chfclbrf.inp";

// Each call runs "nmv info" with the temporary folder as its working directory. That is where the
// side files land.
int runInfo(const test::TempDir& dir, const std::string& args, std::string* out) {
  return test::RunNmv(dir.path(), "info " + args, out);
}

TEST(InfoCommand, PrintsASummaryAndWritesTheSideFilesHere) {
  test::TempDir dir;
  std::string out;
  ASSERT_EQ(runInfo(dir, "'" + kExample + "'", &out), 0) << out;
  EXPECT_NE(out.find("format: kvat"), std::string::npos) << out;
  EXPECT_NE(out.find("atoms:  5"), std::string::npos);
  EXPECT_NE(out.find("modes:  9"), std::string::npos);
  // This is the frequency row of mode 9, and its column layout is part of the check.
  EXPECT_NE(out.find("     9        2995.90"), std::string::npos) << out;
  // file.tab and dapo.txt appear in the working directory, not next to the input file.
  EXPECT_FALSE(test::ReadFile(dir.file("file.tab")).empty());
  EXPECT_FALSE(test::ReadFile(dir.file("dapo.txt")).empty());
}

TEST(InfoCommand, JsonHoldsTheWholeModel) {
  test::TempDir dir;
  std::string out;
  // The command goes through a shell, so "2>/dev/null" keeps warnings out of `out`, which must
  // parse as JSON.
  ASSERT_EQ(runInfo(dir, "--json --format kvat '" + kExample + "' 2>/dev/null", &out), 0) << out;
  const auto j = nlohmann::json::parse(out);
  EXPECT_EQ(j["format"], "kvat");
  EXPECT_EQ(j["atom_count"], 5);
  EXPECT_EQ(j["mode_count"], 9);
  ASSERT_EQ(j["atoms"].size(), 5u);
  EXPECT_EQ(j["atoms"][4]["symbol"], "Br");
  EXPECT_EQ(j["atoms"][4]["type"], 35);
  ASSERT_EQ(j["modes"].size(), 9u);
  EXPECT_NEAR(j["modes"][8]["freq"].get<double>(), 2995.904, 1e-3);
  EXPECT_EQ(j["modes"][0]["el_dipole"].size(), 3u);
  EXPECT_EQ(j["modes"][0]["spectra_cols"].size(), 9u);
  ASSERT_EQ(j["cart_disp"].size(), 9u);
  // Each mode's Cartesian displacement has 3 coordinates for each of the 5 atoms, giving 15
  // values.
  EXPECT_EQ(j["cart_disp"][0].size(), 15u);
  EXPECT_NEAR(j["cart_disp"][0][0].get<double>(), 0.364980, 1e-6);
  EXPECT_EQ(j["geom_centre"].size(), 3u);
  // Every per-mode field has its unit; a KVAT file gives no IR intensities, so they are null.
  for (const auto& [field, value] : j["modes"][0].items())
    EXPECT_TRUE(j["units"].contains(field)) << field;
  EXPECT_TRUE(j["units"].contains("cart_disp"));
  EXPECT_EQ(j["units"]["ir_intensity"], "km/mol");
  EXPECT_EQ(j["units"]["dip_strength"], "D^2");
  EXPECT_EQ(j["units"]["freq"], "cm-1");
  EXPECT_TRUE(j["modes"][0]["ir_intensity"].is_null());
  EXPECT_TRUE(j["hessian"].get<bool>());  // a full analysis: the reader rebuilds its Hessian
}

TEST(InfoCommand, BandCharacterOfEveryModeInTextAndJson) {
  test::TempDir dir;
  std::string out;
  ASSERT_EQ(runInfo(dir, "'" + kExample + "'", &out), 0) << out;
  EXPECT_NE(out.find("  band character\n"), std::string::npos) << out;
  // Mode 9 (2996 cm-1) of CHFClBr is its C-H stretch.
  const std::size_t row = out.find("     9        2995.90");
  ASSERT_NE(row, std::string::npos) << out;
  // Only that row is kept, so the checks below cannot match text from another mode.
  const std::string line = out.substr(row, out.find('\n', row) - row);
  EXPECT_NE(line.find("C1-H"), std::string::npos) << line;
  EXPECT_NE(line.find(" stretch "), std::string::npos) << line;

  ASSERT_EQ(runInfo(dir, "--json --format kvat '" + kExample + "'", &out), 0) << out;
  const auto j = nlohmann::json::parse(out);
  for (const auto& mode : j["modes"]) {
    const auto& list = mode["band_character"];
    ASSERT_FALSE(list.empty());
    double sum = 0;
    for (const auto& b : list) {
      sum += b["percent"].get<double>();
      // Each share is at least 0.5 percent. The shares of a mode add up to no more than 100 but
      // above 90, because the small ones are left out.
      EXPECT_GE(b["percent"].get<double>(), 0.5);  // smaller shares are left out
      EXPECT_FALSE(b["atoms"].empty());
      EXPECT_TRUE(b["atoms"][0].is_array());
    }
    EXPECT_LE(sum, 100 + 1e-6);
    EXPECT_GT(sum, 90);
  }
  const auto& top = j["modes"][8]["band_character"][0];
  EXPECT_EQ(top["kind"], "stretch");
  // The first atom of the leading atom list is atom 1, consistent with the "C1-H" label in the
  // text row.
  EXPECT_EQ(top["atoms"][0][0], 1);
  EXPECT_GT(top["percent"].get<double>(), 50);
  // The JSON label and the text table agree for this band.
  EXPECT_NE(line.find(top["label"].get<std::string>()), std::string::npos) << line;
}

// Which atoms move: each atom's share of the mode's kinetic energy, the largest 100, as the plot
// window's table shows them; and a depolarisation ratio only where the band has Raman activity.
TEST(InfoCommand, JsonGivesKineticEnergiesAndNoNoiseForDepolarisation) {
  test::TempDir dir;
  std::string out;
  ASSERT_EQ(runInfo(dir, "--json --format kvat '" + kExample + "' 2>/dev/null", &out), 0) << out;
  const auto j = nlohmann::json::parse(out);
  EXPECT_NE(j["units"]["band_character"].get<std::string>().find("kinetic energy"),
            std::string::npos);
  EXPECT_EQ(j["units"]["band_character"].get<std::string>().find("displacement"),
            std::string::npos);
  for (const auto& mode : j["modes"]) {
    const auto& ke = mode["kinetic_energy"];
    // There is one value per atom. The largest is exactly 100, so the values are scaled to the
    // atom that moves most.
    ASSERT_EQ(ke.size(), 5u);
    double largest = 0;
    for (const auto& v : ke) largest = std::max(largest, v.get<double>());
    EXPECT_DOUBLE_EQ(largest, 100);
    const auto& raman = mode["raman_activity"];
    // A mode with no Raman activity, or with zero activity, must have a null depolarisation ratio.
    if (raman.is_null() || raman.get<double>() == 0) {
      EXPECT_TRUE(mode["depol_ratio"].is_null());
    }
  }
  // The C-H stretch moves the hydrogen most.
  const auto& stretch = j["modes"][8]["kinetic_energy"];
  int top = 0;
  // The index of the atom whose value is exactly 100 is kept.
  for (int a = 0; a < 5; ++a)
    if (stretch[a].get<double>() == 100) top = a;
  // The symbol is compared with its leading blank, so a trimmed symbol would fail here.
  EXPECT_EQ(j["atoms"][top]["symbol"], " H");  // two characters, as the model keeps them
}

TEST(InfoCommand, ExitStatusSaysWhatWentWrong) {
  test::TempDir dir;
  // An empty file, and a file whose header announces more atom records than it holds.
  test::WriteFile(dir.file("empty.inp"), "");
  test::WriteFile(dir.file("cut.inp"), "2 2 2\n6 0 0 0\n");
  struct Case {
    std::string args;
    int status;
    const char* phrase;
  } cases[] = {
      {"", 2, "usage: nmv info"},
      {"a b", 2, "usage: nmv info"},
      {"--format nonsense x", 2, "kvat, kvat-old"},
      {"--bogus x", 2, "unknown option"},
      {"no-such-file", 1, "No such file"},
      {"--format kvat empty.inp", 1, "no atoms were loaded"},
      {"empty.inp", 1,
       "cannot tell the format from the content; name it with --format, one of: kvat,"},
      {"cut.inp", 1, "recognised as kvat"},
      {"--format kvat-old cut.inp", 1, "cut.inp:3:1: the file ends inside atom record 2 of 2"},
      // Other masses need the file's Hessian; bad lists and masses files are named.
      {"--isotope 1=2H '" + test::SourceDir() + "/tests/data/kvat/cof.inp'", 1,
       "the file holds no Hessian"},
      {"--isotope 1=banana '" + kExample + "'", 1, "--isotope: \"1=banana\": expected an isotope"},
      {"--masses cut.inp '" + kExample + "'", 1, "cut.inp:1: "},
      {"--masses no-such-masses '" + kExample + "'", 1, "cannot read the masses file"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(runInfo(dir, c.args, &out), c.status) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.phrase), std::string::npos) << c.args << "\n" << out;
  }
}

}  // namespace
}  // namespace nmv

namespace nmv {
namespace {

TEST(InfoCommand, UnknownValuesAreNullInJsonAndNaNInTheTable) {
  // Mode 3's IR intensity is a field of asterisks in the file: a warning, then no number.
  const std::string file = test::SourceDir() + "/tests/data/gaussian09/ir_overflow.log";
  test::TempDir dir;
  std::string out;
  ASSERT_EQ(test::RunNmv(dir.path(), "info --json --format gaussian09 '" + file + "'", &out,
                         test::Stderr::Dropped),
            0)
      << out;
  // The table has 3 modes, and only mode 3's intensity is unknown. Its IR intensity, dipole
  // strength and the ninth spectra column are null, while mode 1 keeps its value of 80.5.
  const auto j = nlohmann::json::parse(out);
  ASSERT_EQ(j["modes"].size(), 3u);
  EXPECT_TRUE(j["modes"][2]["ir_intensity"].is_null()) << j["modes"][2];
  EXPECT_TRUE(j["modes"][2]["dip_strength"].is_null());
  EXPECT_TRUE(j["modes"][2]["spectra_cols"][8].is_null());
  EXPECT_NEAR(j["modes"][0]["ir_intensity"].get<double>(), 80.5, 1e-9);
  EXPECT_GT(j["modes"][0]["dip_strength"].get<double>(), 0.0);

  // The same file without --json, and with stderr kept: the warning names the mode and the row,
  // and the table prints NaN in the intensity column.
  ASSERT_EQ(runInfo(dir, "--format gaussian09 '" + file + "'", &out), 0) << out;
  EXPECT_NE(out.find("warning: "), std::string::npos) << out;
  EXPECT_NE(out.find("mode 3, row \"IR Inten    --\""), std::string::npos) << out;
  EXPECT_NE(out.find("     3        4200.75              NaN"), std::string::npos) << out;
}

}  // namespace
}  // namespace nmv
