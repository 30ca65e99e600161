// `nmv compare` as a user runs it: a file against itself, the same molecule from other programs,
// an isotopologue, the files it writes and the errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/test_support.h"

namespace nmv {
namespace {

const std::string kExample = test::SourceDir() + "/examples/chfclbrf.inp";
const std::string kWater = test::SourceDir() + "/tests/data/fchk/water_hessian.fchk";

// When withStderr is false, stderr is dropped, so `out` holds only the report and the tests can
// look for exact lines in it.
int runCompare(const test::TempDir& dir, const std::string& args, std::string* out,
               bool withStderr = true) {
  return test::RunNmv(dir.path(), "compare " + args, out,
                      withStderr ? test::Stderr::WithOutput : test::Stderr::Dropped);
}

// std::getline drops the empty piece after a final newline, so a file ending in "\n" gives no
// empty last element.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream s(text);
  for (std::string l; std::getline(s, l);) out.push_back(l);
  return out;
}

// Comparing a file with itself should pair each mode with its own number, with overlap 1. All four
// outputs are requested in one run, and each one is written.
TEST(CompareCommand, AFileAgainstItselfPairsEveryModeWithItself) {
  test::TempDir dir;
  std::string out;
  ASSERT_EQ(runCompare(dir,
                       "'" + kExample + "' '" + kExample +
                           "' -o pairs.csv -o map.svg -o map.png -o map.pdf --size 400x300",
                       &out, false),
            0)
      << out;
  EXPECT_NE(out.find("A: chfclbrf.inp, 9 modes\nB: chfclbrf.inp, 9 modes\n5 atoms taken in the "
                     "same order; RMSD after laying B onto A 0.0000 A\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("9 pairs, 0 not taken in order, 0 with overlap under 0.8 (*), lowest overlap "
                     "1.000\n"),
            std::string::npos)
      << out;
  // One header row plus one row per mode: 9 modes give 10 lines.
  const auto csv = lines(test::ReadFile(dir.file("pairs.csv")));
  ASSERT_EQ(csv.size(), 10u);
  EXPECT_EQ(csv[0], "mode_a,freq_a/cm-1,mode_b,freq_b/cm-1,difference/cm-1,overlap,low");
  for (int k = 1; k <= 9; ++k) {
    const std::string n = std::to_string(k);
    // The row starts with mode_a = k, and ",k," must appear further on, where mode_b stands.
    EXPECT_EQ(csv[k].rfind(n + ",", 0), 0u) << csv[k];
    EXPECT_NE(csv[k].find("," + n + ","), std::string::npos) << csv[k];
    // The last two fields are the overlap, printed with six decimals, and a low flag of 0 for an
    // overlap not under 0.8.
    EXPECT_EQ(csv[k].substr(csv[k].size() - 11), ",1.000000,0") << csv[k];
  }
  EXPECT_NE(test::ReadFile(dir.file("map.svg")).find("<svg"), std::string::npos);
  // The PNG signature is one byte followed by the letters "PNG", so bytes 1 to 3 are checked.
  EXPECT_EQ(test::ReadFile(dir.file("map.png")).substr(1, 3), "PNG");
  EXPECT_EQ(test::ReadFile(dir.file("map.pdf")).rfind("%PDF", 0), 0u);
}

// Gaussian 03 against ORCA 6, Q-Chem 5.4 and NWChem 7: 54 pairs, (nearly) all in order.
TEST(CompareCommand, DivinylbenzeneFromOtherProgramsPairsNearlyInOrder) {
  const std::string dir = test::CorpusDir();
  // These files come from an external corpus, and the test is skipped where CorpusDir() is empty.
  if (dir.empty()) GTEST_SKIP() << "corpus absent";
  test::TempDir tmp;
  for (const char* other : {"orca60_dvb_ir.out", "qchem54_dvb_ir.out", "nwchem70_dvb_ir.out"}) {
    std::string out;
    ASSERT_EQ(runCompare(tmp, "'" + dir + "/g03_dvb_ir.out' '" + dir + "/" + other + "' -o p.csv",
                         &out, false),
              0)
        << other << "\n"
        << out;
    // Gaussian 03 lists the atoms in another order than the others: they are found again.
    EXPECT_NE(out.find("20 atoms matched by element and distance; RMSD after laying B onto A "
                       "0.00"),
              std::string::npos)
        << out;
    const auto all = lines(out);
    ASSERT_FALSE(all.empty());
    // The summary is the report's last line, and it starts with the pair count.
    EXPECT_EQ(all.back().rfind("54 pairs, ", 0), 0u) << other << ": " << all.back();
    EXPECT_NE(all.back().find("0 with overlap under 0.8"), std::string::npos) << all.back();
  }
}

// With --isotope, D replaces H in B only. With --isotope-a, it replaces H in A only, so the sign
// of the difference column flips.
TEST(CompareCommand, IsotopesGoToBOrToEitherSide) {
  test::TempDir dir;
  std::string out;
  ASSERT_EQ(
      runCompare(dir, "'" + kWater + "' '" + kWater + "' --isotope H=D -o p.csv", &out, false), 0)
      << out;
  auto csv = lines(test::ReadFile(dir.file("p.csv")));
  // Water has 3 modes, so the CSV holds a header and 3 rows.
  ASSERT_EQ(csv.size(), 4u);
  for (int k = 1; k <= 3; ++k) {
    // Heavier hydrogens: every mode of B lies lower, still the same motion.
    EXPECT_NE(csv[k].find(",-"), std::string::npos) << csv[k];
    // A low flag of 0 means each pair keeps an overlap of at least 0.8 despite the shift.
    EXPECT_EQ(csv[k].substr(csv[k].size() - 2), ",0") << csv[k];
  }
  ASSERT_EQ(
      runCompare(dir, "'" + kWater + "' '" + kWater + "' --isotope-a H=D -o a.csv", &out, false), 0)
      << out;
  csv = lines(test::ReadFile(dir.file("a.csv")));
  ASSERT_EQ(csv.size(), 4u);
  // Now A is the heavier side, so B's modes lie higher and no negative difference appears.
  EXPECT_EQ(csv[1].find(",-"), std::string::npos) << csv[1];
}

TEST(CompareCommand, BadUsageAndDifferentMoleculesAreRefused) {
  test::TempDir dir;
  struct Case {
    std::string args;
    int status;
    std::string says;
  };
  // Exit status 2 marks a usage error that is caught before any file is read. Status 1 marks a
  // failure while reading, comparing or writing, such as two different molecules, an output folder
  // that does not exist, or a missing input.
  const Case cases[] = {
      {"'" + kExample + "'", 2, "two input files are needed"},
      {"'" + kExample + "' '" + kExample + "' -o map.gif", 2, "cannot tell the output format"},
      {"'" + kExample + "' '" + kExample + "' --size 10x10", 2, "--size needs"},
      {"'" + kExample + "' '" + kExample + "' --isotope H=D --isotope-b H=D", 2, "use one"},
      {"'" + kExample + "' '" + kWater + "'", 1, "cannot compare"},
      {"'" + kExample + "' '" + kExample + "' -o no/such/folder/p.csv", 1, "p.csv"},
      {"'" + kExample + "' missing.out", 1, "missing.out"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(runCompare(dir, c.args, &out), c.status) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << c.args << "\n" << out;
  }
}

TEST(CompareCommand, HelpSaysTheConvention) {
  test::TempDir dir;
  std::string out;
  // The help must name the mass-weighted convention, the overlap measure, both algorithms and the
  // 0.8 threshold.
  ASSERT_EQ(runCompare(dir, "--help", &out), 0);
  for (const char* t :
       {"q = sqrt(m) d", "|qA . qB|", "Hungarian", "Kabsch", "--isotope-b", "--match-atoms", "0.8"})
    EXPECT_NE(out.find(t), std::string::npos) << t;
}

}  // namespace
}  // namespace nmv
