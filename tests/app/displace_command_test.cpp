// `nmv displace` as a user runs it: the default mode of a saddle point, the files it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/test_support.h"

namespace nmv {
namespace {

const std::string kExample = test::SourceDir() + "/examples/chfclbrf.inp";

// Every call runs "nmv displace" with the temporary folder as its working directory.
int runDisplace(const test::TempDir& dir, const std::string& args, std::string* out) {
  return test::RunNmv(dir.path(), "displace " + args, out);
}

TEST(DisplaceCommand, WritesEveryFrameOrOneInputPerFrame) {
  test::TempDir dir;
  std::string out;
  // Mode 9 in 5 steps: each XYZ frame starts with the atom count (5), then a title with the mode,
  // frequency, symmetry and amplitude. Frames run from -0.1000 up to 0.1000.
  ASSERT_EQ(runDisplace(dir, "'" + kExample + "' --mode 9 --steps 5 -o m9.xyz", &out), 0) << out;
  const std::string xyz = test::ReadFile(dir.file("m9.xyz"));
  EXPECT_EQ(xyz.rfind("5\nchfclbrf.inp mode 9, 2995.90 cm-1, A, amplitude -0.1000\n", 0), 0u)
      << xyz;
  EXPECT_NE(xyz.find("amplitude 0.1000"), std::string::npos);

  // A .gjf output is split into one input per frame, start_1.gjf and start_2.gjf, and the plain
  // name start.gjf is never written.
  ASSERT_EQ(runDisplace(dir, "'" + kExample + "' --mode 1 --unit q -o start.gjf", &out), 0) << out;
  for (const char* f : {"start_1.gjf", "start_2.gjf"})
    EXPECT_EQ(test::ReadFile(dir.file(f)).rfind("# opt freq\n", 0), 0u) << f;
  EXPECT_FALSE(std::filesystem::exists(dir.file("start.gjf")));
}

TEST(DisplaceCommand, TakesTheMostImaginaryModeOfASaddlePoint) {
  const std::string cp2k = test::CorpusDir() + "/cp2k23_vib_18atoms.out";
  // CorpusDir() is checked as well: when it is empty, the path would become
  // "/cp2k23_vib_18atoms.out".
  if (test::CorpusDir().empty() || !std::filesystem::exists(cp2k)) GTEST_SKIP() << "corpus absent";
  test::TempDir dir;
  std::string out;
  // Without --mode, the most imaginary mode is chosen. The output name "coord" gives files
  // numbered coord_1, coord_2, each beginning with "$coord".
  ASSERT_EQ(runDisplace(dir, "'" + cp2k + "' -o coord", &out), 0) << out;
  EXPECT_NE(out.find("mode 1 (-74.70 cm-1), the most imaginary one"), std::string::npos) << out;
  EXPECT_EQ(test::ReadFile(dir.file("coord_1")).rfind("$coord\n", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(dir.file("coord_2")));
}

TEST(DisplaceCommand, BadUsageSaysWhat) {
  test::TempDir dir;
  struct Case {
    std::string args;
    const char* phrase;
  } cases[] = {
      {"'" + kExample + "' -o x.xyz", "has no imaginary mode: name the mode with --mode"},
      {"'" + kExample + "' --mode 1 -o x.pdb", "expected .xyz, .gjf, .com, .inp or coord"},
      {"'" + kExample + "' --mode 99 -o x.xyz", "mode 99 is not one of the 9 modes"},
      {"'" + kExample + "' --mode 1 --unit nm -o x.xyz", "expected angstrom or q"},
      {"'" + kExample + "' --mode 1", "no output file"},
  };
  // Every case here is a usage error, so each must exit with status 2 and name the problem.
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(runDisplace(dir, c.args, &out), 2) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.phrase), std::string::npos) << c.args << "\n" << out;
  }
}

}  // namespace
}  // namespace nmv
