// The programs take the user's locale, as every Qt program does, and write the same bytes in
// every locale: a comma-decimal locale changes none of the files or printed tables.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace nmv {
namespace {

const char* const kComma = "de_DE.UTF-8";

bool localeInstalled(const char* name) {
  const char* now = std::setlocale(LC_ALL, nullptr);
  const std::string keep = now ? now : "C";
  const bool ok = std::setlocale(LC_ALL, name) != nullptr;
  std::setlocale(LC_ALL, keep.c_str());
  return ok;
}

// Every file below `root` by its path relative to it, with its content.
std::map<std::string, std::string> filesBelow(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file())
      files[std::filesystem::relative(e.path(), root).string()] = test::ReadFile(e.path().string());
  return files;
}

struct BatchRun {
  std::string name;  // also its folder, so that each load's side files are kept and compared
  std::string args;  // what follows `nmv`
};

TEST(Programs, WriteTheSameBytesInACommaDecimalLocale) {
  if (!localeInstalled(kComma))
    GTEST_SKIP() << "the locale " << kComma << " is not installed (see `locale -a`)";
  std::string shown;
  test::RunCommand(std::string("env LC_ALL=") + kComma + " /usr/bin/printf '%.1f' 1.5", &shown);
  ASSERT_EQ(shown, "1,5") << "the locale writes a decimal comma";

  const std::string src = test::SourceDir();
  const std::string kvat = "'" + src + "/examples/chfclbrf.inp'";
  const std::string data = src + "/tests/data/";
  const std::string measured = "'" + data + "spectra/conformer_a_ir_measured.csv'";
  const std::vector<BatchRun> runs = {
      // The side files file.tab, file.x, file.sc and dapo.txt, the model as JSON and the table.
      {"info_kvat_json", "info --json " + kvat},
      {"info_kvat", "info " + kvat},
      // filef.inp and FILE.FC as well.
      {"info_castep", "info '" + data + "castep/water_two_vectors.phonon'"},
      {"info_cp2k", "info --json '" + data + "cp2k/water_three_modes.out'"},
      {"info_orca", "info --json '" + data + "orca/water_orca50.out'"},
      {"info_molden", "info '" + data + "molden/water.molden'"},
      // Gaussian loads pass their rows through the scratch file tem.scr.
      {"info_gaussian09", "info --format gaussian09 '" + data + "gaussian09/ch2o_vcd.log'"},
      // Pictures whose texts show the frequency and the strengths.
      {"render_svg", "render " + kvat + " --mode 4 --zoom 1.5 --rot 10,20,30 -o mode.svg"},
      {"render_plt", "render " + kvat + " --closest 634.5 --displacement 2.5 -o mode.plt"},
      {"render_png", "render " + kvat + " --mode 4 --stereo -o mode.png"},
      // Band spectra: the CSV, a measurement with decimal commas, conformer weights, the fit.
      {"spectrum_csv", "spectrum " + kvat + " --kind vcd --range 600:700 --step 0.5 -o s.csv"},
      {"spectrum_fit",
       "spectrum '" + data + "orca/water_orca50.out' '" + data +
           "orca/water_orca42.out' --kind ir --weights 1,3 --fwhm 16 --experiment " + measured +
           " --fit-scale 0.9:1.1 -o s.csv"},
      {"spectrum_conformers",
       "spectrum '" + data + "spectra/conformer_a.log' '" + data +
           "spectra/conformer_b.log' --kind ir --boltzmann free --temperature 1000 -o s.svg"},
  };

  test::TempDir dir;
  const std::string cFolder = dir.file("C"), commaFolder = dir.file("comma");
  for (const BatchRun& r : runs) {
    SCOPED_TRACE(r.name);
    std::string printed[2];
    int status[2];
    const std::string folders[2] = {cFolder + "/" + r.name, commaFolder + "/" + r.name};
    const char* locales[2] = {"C", kComma};
    for (int i = 0; i < 2; ++i) {
      std::filesystem::create_directories(folders[i]);
      status[i] = test::RunCommand(
          "cd '" + folders[i] + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE LC_ALL=" +
              locales[i] + " '" NMV_BINARY "' " + r.args + " 2>/dev/null",
          &printed[i]);
    }
    ASSERT_EQ(status[0], 0);
    EXPECT_EQ(status[1], 0);
    EXPECT_EQ(printed[1], printed[0]);
  }
  const auto inC = filesBelow(cFolder), inComma = filesBelow(commaFolder);
  EXPECT_GE(inC.size(), 30u);
  for (const auto& [path, content] : inC) {
    const auto other = inComma.find(path);
    if (other == inComma.end()) {
      ADD_FAILURE() << path << " is not written in " << kComma;
      continue;
    }
    EXPECT_TRUE(other->second == content) << path << " differs in " << kComma;
  }
  EXPECT_EQ(inComma.size(), inC.size());
}

}  // namespace
}  // namespace nmv
