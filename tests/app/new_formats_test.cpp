// The newer programs' real files through every batch command, as a user runs them: recognised
// from the content, summarised, drawn, animated and turned into a spectrum, with the side files.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/test_support.h"

namespace nmv {
namespace {

struct NewFormat {
  const char* file;    // in the corpus; a folder for Turbomole
  const char* format;  // as `nmv info` names it
  int atoms;
  const char* kind;  // the spectrum the file has strengths for; "": none
};

class NewFormats : public testing::TestWithParam<NewFormat> {};

TEST_P(NewFormats, EveryBatchCommandTakesTheRealFile) {
  const NewFormat& c = GetParam();
  const std::string corpus = test::CorpusDir();
  const std::string path = corpus + "/" + c.file;
  if (corpus.empty() || !std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
  test::TempDir dir;
  // Messages on standard error go with the output, except for the JSON.
  auto nmv = [&](const std::string& args, std::string* out, bool json = false) {
    return test::RunNmv(dir.path(), args, out,
                        json ? test::Stderr::Dropped : test::Stderr::WithOutput);
  };
  std::string out;
  ASSERT_EQ(nmv("info --json '" + path + "'", &out, true), 0) << out;
  const auto j = nlohmann::json::parse(out);
  EXPECT_EQ(j["format"], c.format);
  EXPECT_EQ(j["atom_count"], c.atoms);
  EXPECT_GT(j["mode_count"].get<int>(), 0);
  for (const char* side : {"file.tab", "file.x", "file.sc", "dapo.txt"})
    EXPECT_TRUE(std::filesystem::exists(dir.file(side))) << side;

  ASSERT_EQ(nmv("render '" + path + "' --mode 1 -o mode1.png", &out), 0) << out;
  EXPECT_GT(std::filesystem::file_size(dir.file("mode1.png")), 1000u);
  ASSERT_EQ(nmv("animate '" + path + "' --mode 1 --size 200x150 -o mode1.gif", &out), 0) << out;
  EXPECT_GT(std::filesystem::file_size(dir.file("mode1.gif")), 1000u);
  if (*c.kind == 0) return;
  ASSERT_EQ(nmv("spectrum '" + path + "' --kind " + c.kind + " -o spectrum.csv", &out), 0) << out;
  EXPECT_GT(std::filesystem::file_size(dir.file("spectrum.csv")), 100u);
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, NewFormats,
    testing::Values(NewFormat{"fchk16_dvb_ir.fchk", "fchk", 20, "ir"},
                    NewFormat{"turbomole72_aoforce", "turbomole", 31, "ir"},
                    NewFormat{"qchem54_dvb_ir.out", "qchem", 20, "ir"},
                    NewFormat{"nwchem70_dvb_ir.out", "nwchem", 20, "ir"},
                    NewFormat{"vasp544_Si_ibrion7.OUTCAR", "vasp", 2, ""},
                    NewFormat{"phonopy_benzonitrile_mesh.yaml", "phonopy", 13, ""}),
    [](const testing::TestParamInfo<NewFormat>& info) { return std::string(info.param.format); });

}  // namespace
}  // namespace nmv
