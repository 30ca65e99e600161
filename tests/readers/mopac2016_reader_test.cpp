// MOPAC 2007-2016 FORCE output: the real corpus file, several jobs, a stopped job.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "readers/format_detection.h"
#include "tests/readers/reader_test_support.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

using test::DataFile;
using test::Load;
using test::Loaded;
using test::NumbersAfter;
using test::ReadFile;
using test::SplitLines;

constexpr InputFormatId kFormat = InputFormatId::Mopac2016;

// Coords hold each position less the molecule's centroid, so adding Centroid back gives the
// coordinate as the file prints it, which is what these tests compare against.
float centred(const MoleculeModel& m, int atom, int axis) {
  return m.Coords[atom][axis] + m.Centroid[axis];
}

// Skips when the corpus is absent; otherwise it checks format detection, a load with no user
// messages, the force-calculation orientation, the dipole table, and every displacement against
// the file itself.
TEST(Mopac2016Reader, LoadsTheCorpusWaterWithAllItsNumbers) {
  const std::string corpus = test::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "corpus folder not present; real MOPAC file not tested";
  const std::string path = corpus + "/mopac2016_h2o_force.out";
  EXPECT_EQ(DetectFormat(path), kFormat);
  const Loaded l = Load(path, kFormat);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_TRUE(l.user.messages.empty());
  const MoleculeModel& m = l.model;
  ASSERT_EQ(m.AtomCount, 3);
  ASSERT_EQ(m.ModeCount, 3);
  EXPECT_EQ(m.AtomType[1], 8);
  EXPECT_EQ(m.AtomSymbol[2], " H");
  // ORIENTATION OF MOLECULE IN FORCE CALCULATION, not the input geometry.
  const float xyz[3][3] = {{-0.0395f, -0.0516f, 0}, {0.9171f, -0.0516f, 0}, {-0.2903f, 0.87f, 0}};
  // A tolerance of 1e-5 is used because the centroid is taken off and then added back in float,
  // which can move the last printed decimal.
  for (int i = 1; i <= 3; ++i)
    for (int a = 1; a <= 3; ++a) EXPECT_NEAR(centred(m, i, a), xyz[i - 1][a - 1], 1e-5);
  // The dipole table's frequencies and transition dipoles of the three vibrations.
  const float freq[] = {1397.9064f, 2809.4282f, 2857.1874f};
  const float dip[3][3] = {
      {0.32127f, 0.42079f, 0}, {1.00161f, -0.76183f, 0}, {0.23839f, 0.31053f, 0}};
  // The z component of every transition dipole here is 0, so the expected strength is x² + y²; for
  // mode 1 that is 0.32127² + 0.42079² ≈ 0.10321 + 0.17706 = 0.28028.
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(m.Freq[k], freq[k - 1]);
    for (int a = 1; a <= 3; ++a) EXPECT_EQ(m.ElDipole[k][a], dip[k - 1][a - 1]) << "mode " << k;
    // D is shown: the squared transition dipole.
    EXPECT_NEAR(m.DipStrength[k], dip[k - 1][0] * dip[k - 1][0] + dip[k - 1][1] * dip[k - 1][1],
                1e-6);
  }
  // Every displacement of the normal-coordinate analysis (Total motion = 1 Angstrom).
  const std::vector<std::string> lines = SplitLines(ReadFile(path));
  // LineOf returns a 1-based line number, which is why the vector index below starts at first - 1;
  // the search for the " 1 " row begins at the analysis heading.
  const int at = test::LineOf(lines, "           NORMAL COORDINATE ANALYSIS");
  const int first = test::LineOf(lines, "           1 ", at);
  // Three atoms give 9 coordinate rows on consecutive lines, each holding its row number followed
  // by one displacement per mode, hence 4 numbers.
  for (int r = 1; r <= 9; ++r) {
    const std::vector<double> v =
        NumbersAfter(lines[static_cast<std::size_t>(first - 1 + r - 1)], 0);
    ASSERT_EQ(v.size(), 4u);
    // The leading number must equal r, so a skipped or doubled row fails here before the values
    // are compared.
    EXPECT_EQ(v[0], r);
    for (int k = 1; k <= 3; ++k)
      EXPECT_EQ(m.CartDisp[r][k], static_cast<float>(v[static_cast<std::size_t>(k)]))
          << "coordinate " << r << " mode " << k;
  }
}

// The third job stopped, so the second job is loaded; its dipoles must be paired with modes by
// frequency, because position in the table would attach them to the wrong modes.
TEST(Mopac2016Reader, TakesTheLastCompleteJobAndMatchesDipolesByFrequency) {
  // Three jobs: two complete ones, then one stopped with a gradient too large. The second job
  // lists its vibrations in the dipole table in another order than its normal coordinates.
  const std::string path = DataFile("mopac2016/water_three_jobs.out");
  EXPECT_EQ(DetectFormat(path), kFormat);
  const Loaded l = Load(path, kFormat);
  ASSERT_TRUE(l.outcome.loaded);
  const MoleculeModel& m = l.model;
  ASSERT_EQ(m.AtomCount, 3);
  ASSERT_EQ(m.ModeCount, 3);
  // Atom 2's y of 0.7572 belongs to the loaded job's orientation, which tells it apart from the
  // other jobs.
  EXPECT_NEAR(centred(m, 2, 2), 0.7572f, 1e-5);
  const float freq[] = {1401.5f, 2811.75f, 2858.25f};
  const float dipY[] = {0.25f, 1.125f, 0};
  const float dipZ[] = {0, 0, 0.5f};
  // Mode 3 (2858.25) gets the dipole with z = 0.5 and y = 0, even though the dipole table lists it
  // in a different slot.
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(m.Freq[k], freq[k - 1]);
    EXPECT_EQ(m.ElDipole[k][2], dipY[k - 1]) << "mode " << k;
    EXPECT_EQ(m.ElDipole[k][3], dipZ[k - 1]) << "mode " << k;
  }
  EXPECT_EQ(m.CartDisp[6][1], 0.4f);
  EXPECT_EQ(m.CartDisp[5][2], -0.44f);
  EXPECT_EQ(m.CartDisp[9][3], 0.32f);
}

TEST(Mopac2016Reader, AStoppedForceJobIsRefusedWithMopacsReason) {
  const std::string msg = test::Refusal(DataFile("mopac2016/bad/gradient_too_large.out"), kFormat);
  EXPECT_NE(msg.find(":17: the FORCE calculation stopped: \"GRADIENT IS TOO LARGE TO ALLOW FORCE "
                     "MATRIX TO BE CALCULATED, (LIMIT=10)\""),
            std::string::npos)
      << msg;
}

TEST(Mopac2016Reader, CutAnalysesAndAnalysesWithoutVibrationsAreRefused) {
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"cut_after_first_roots.out",
       "cut_after_first_roots.out:48: the normal-coordinate analysis holds 2 of the 3 roots of its "
       "3 "
       "atoms: the file ends after line 65"},
      {"single_atom.out",
       "single_atom.out:8: the orientation block holds a single atom, which "
       "has no vibrations"},
      {"zero_frequencies.out",
       "zero_frequencies.out:48: all 3 frequencies of the normal-coordinate analysis are zero"},
  };
  for (const Case& c : cases) {
    const std::string msg =
        test::Refusal(DataFile(std::string("mopac2016/bad/") + c.file), kFormat);
    EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
  }
}

// A complete first job followed by a cut job loads the complete one, and the cut is reported as a
// warning instead of a refusal.
TEST(Mopac2016Reader, ACompleteJobBeforeACutOneLoadsWithAWarning) {
  const std::string good = ReadFile(DataFile("mopac2016/water_three_jobs.out"));
  const std::string cut = ReadFile(DataFile("mopac2016/bad/cut_after_first_roots.out"));
  // Keeps the text up to the first " **" after "JOB ENDED NORMALLY", which is the first job alone.
  const std::string first = good.substr(0, good.find(" **", good.find("JOB ENDED NORMALLY")));
  // `first` ends with a newline, so the cut file's line n becomes line lines + n in the joined
  // text; if first held 100 lines, the cut heading is reported at 148 and the end at 165.
  const std::size_t lines = static_cast<std::size_t>(std::count(first.begin(), first.end(), '\n'));
  Loaded l;
  test::LoadText(l, first + cut, kFormat);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_EQ(l.model.ModeCount, 3);
  ASSERT_EQ(l.outcome.warnings.size(), 1u);
  EXPECT_NE(l.outcome.warnings[0].find(":" + std::to_string(lines + 48) +
                                       ": the normal-coordinate analysis holds 2 of the 3 roots "
                                       "of its 3 atoms: the file ends after line " +
                                       std::to_string(lines + 65) +
                                       "; the complete analysis of line 48 is loaded"),
            std::string::npos)
      << l.outcome.warnings[0];
}

// Two texts lack a required block; the third has a bad coordinate row.
TEST(Mopac2016Reader, OtherFilesAreRefused) {
  struct Case {
    const char* text;
    const char* phrase;
  };
  const Case cases[] = {
      {" MOPAC2016\n nothing here\n", "no \"ORIENTATION OF MOLECULE IN FORCE CALCULATION\" block"},
      {"          ORIENTATION OF MOLECULE IN FORCE CALCULATION\n\n    NO.       ATOM   X  Y  Z\n\n"
       "     1          O       0.0000    0.0000    0.0000\n"
       "     2          H       1.0000    0.0000    0.0000\n\n",
       "no complete \"NORMAL COORDINATE ANALYSIS (Total motion = 1 Angstrom)\" section"},
      {"          ORIENTATION OF MOLECULE IN FORCE CALCULATION\n\n    NO.       ATOM   X  Y  Z\n\n"
       "     1          O       0.0000    0.0000    0.0000\n"
       "     2          H       1.0000    0.0000    0.0000\n\n"
       "           NORMAL COORDINATE ANALYSIS (Total motion = 1 Angstrom)\n\n"
       "   Root No.       1\n\n                 1 SG\n\n                4000.0\n\n"
       "           1    0.5000\n           2    0.0000\n           3    x\n",
       ":18: expected coordinate row 3 with 1 displacements, found \"           3    x\""},
  };
  for (const Case& c : cases) {
    const std::string msg = test::RefusalOfText(c.text, kFormat);
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << msg;
  }
}

}  // namespace
}  // namespace nmv
