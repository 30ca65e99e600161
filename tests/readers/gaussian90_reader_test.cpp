// Gaussian 90 reader through the load pipeline: own fixtures and broken input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/readers/reader_test_support.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

using test::DataFile;
using test::ExpectEveryCutRefused;
using test::ExpectFiveColumnListing;
using test::ExpectGarbage;
using test::JoinLines;
using test::Loaded;
using test::LoadInto;
using test::LoadText;
using test::ParseFiveColumnListing;
using test::ReadFile;
using test::Refusal;
using test::RefusalOfText;
using test::Replaced;
using test::SplitLines;

constexpr InputFormatId kFormat = InputFormatId::Gaussian90;

TEST(Gaussian90Reader, LoadsFiveColumnBlocksWithTheIrIntensitiesAsPrinted) {
  Loaded l;
  LoadInto(l, DataFile("gaussian90/formaldehyde.out"), kFormat);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_TRUE(l.user.messages.empty());
  EXPECT_EQ(m.AtomCount, 4);
  EXPECT_EQ(m.ModeCount, 6);  // blocks of five and one
  // The mode range and the "Last mode" field are not touched.
  EXPECT_EQ(m.FirstMode, 1);
  EXPECT_EQ(m.LastMode, 9999);
  EXPECT_EQ(l.form.Edit3, "9999");
  EXPECT_EQ(l.form.Label2, "4 atoms");
  const char* symbols[] = {"", "C ", "H ", "H ", "O "};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(m.AtomSymbol[i], symbols[i]);
  EXPECT_EQ(m.AtomCharge[2], 0.193451f);
  EXPECT_EQ(m.IrIntensity[3], 50.4624f);
  EXPECT_EQ(m.IrIntensity[6], 67.3121f);
  EXPECT_EQ(m.CartDisp[10][2], -0.07403f);  // atom 4, x, mode 2
  ExpectFiveColumnListing(
      m, ParseFiveColumnListing(ReadFile(DataFile("gaussian90/formaldehyde.out"))), 6);
}

TEST(Gaussian90Reader, LinearMoleculeIsReadWithThreeNMinusSixModes) {
  Loaded l;
  LoadInto(l, DataFile("gaussian90/co2_linear.out"), kFormat);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_FALSE(l.form.Label3Visible);  // not tested for linearity
  EXPECT_EQ(l.model.ModeCount, 3);     // of the four printed
  EXPECT_EQ(l.model.AtomCharge[1], 0.98142f);
  ExpectFiveColumnListing(
      l.model, ParseFiveColumnListing(ReadFile(DataFile("gaussian90/co2_linear.out"))), 3);
}

TEST(Gaussian90Reader, TheLineAfterInitialConvergenceIsPassedOver) {
  const std::string text = ReadFile(DataFile("gaussian90/formaldehyde.out"));
  const std::string standard = "                   Standard orientation:";
  const std::string msg = RefusalOfText(
      Replaced(text, standard, " Initial convergence to 1.0D-04 achieved.\n" + standard), kFormat);
  EXPECT_NE(msg.find(":33: found the frequency section without an orientation block before it"),
            std::string::npos)
      << msg;
}

TEST(Gaussian90Reader, UnknownElementIsReportedAndLabelledX) {
  const std::string text = ReadFile(DataFile("gaussian90/formaldehyde.out"));
  Loaded l;
  LoadText(l,
           Replaced(text, "    3          1       -0.927506", "    3         35       -0.927506"),
           kFormat);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_EQ(l.user.messages, std::vector<std::string>{"unknown atom 3 35"});
  EXPECT_EQ(l.model.AtomSymbol[3], "X ");
  EXPECT_EQ(l.model.AtomType[3], 0);
}

TEST(Gaussian90Reader, AtomicNumberOutsideTheTableEndsTheLoad) {
  const std::string text = ReadFile(DataFile("gaussian90/formaldehyde.out"));
  const std::string msg = RefusalOfText(
      Replaced(text, "    4          8        0.000199", "    4         90        0.000199"),
      kFormat);
  EXPECT_NE(msg.find(":21: atom 4 of the orientation block that starts on line 13 has atomic "
                     "number 90, outside 0..89"),
            std::string::npos)
      << msg;
}

TEST(Gaussian90Reader, EveryCutBeforeTheEndOfTheDataIsRefused) {
  ExpectEveryCutRefused("gaussian90/formaldehyde.out", kFormat);
  ExpectEveryCutRefused("gaussian90/co2_linear.out", kFormat);
}

TEST(Gaussian90Reader, CutsNameTheSectionCutShort) {
  const std::vector<std::string> lines =
      SplitLines(ReadFile(DataFile("gaussian90/formaldehyde.out")));
  struct Case {
    const char* marker;  // first line holding it
    int after;           // lines kept after it
    const char* phrase;
  } cases[] = {
      {"Standard orientation:", 5,
       "the file ends inside the orientation block that starts on "
       "line 13, after 1 atom lines"},
      {" Total atomic charges", 1,
       "the \"Total atomic charges\" block that starts on line 25, "
       "at atom 1 of 4"},
      {"0Harmonic frequencies", 3, "the file ends inside the header of the frequency section"},
      {"Frequencies ---", 2, "the frequency block of modes 1..5 (IR intensity row)"},
      {"Depolarizations ---", 0,
       "the frequency block of modes 1..5 (caption of the coordinate "
       "rows)"},
      {"   3     4     8", 1, "before the block that starts at mode 6"},
  };
  for (const Case& c : cases) {
    std::size_t n = 0;
    while (n < lines.size() && lines[n].find(c.marker) == std::string::npos) ++n;
    ASSERT_LT(n, lines.size()) << c.marker;
    const std::string msg = RefusalOfText(JoinLines(lines, n + 1 + c.after), kFormat);
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << c.marker << ": " << msg;
  }
}

TEST(Gaussian90Reader, GarbageLinesInEachBlock) {
  const std::string text = ReadFile(DataFile("gaussian90/formaldehyde.out"));
  ExpectGarbage(
      text,
      {
          {"    2          1        0.924720",
           ":19: expected an atom line (2 integers, then x y z)"},
          {"  4  O   -0.480599", ":30:8: expected a number for the charge of atom 4, found \"e\""},
          {" Sum of Mulliken", nullptr},  // after the charges block
          {" SCF Done", nullptr},         // the line passed over after "Initial convergence"
          {"       Frequencies --- 1279.9047", "expected a number for the frequency of mode 1"},
          {"   1     4     8", "expected a number for coordinate 10 of mode 1"},
      },
      kFormat);
}

TEST(Gaussian90Reader, BrokenFilesAreRefusedWithAClearMessage) {
  struct Case {
    const char* file;
    const char* phrase;
  } cases[] = {
      {"empty.out",
       ": the file ends without a frequency section (no line with \"0Harmonic "
       "frequencies (cm\" in columns 1..25) and without an orientation block (no "
       "line with \"Standard orientation\" in columns 20..39)"},
      {"header_without_zero.out",
       ": the file ends without a frequency section (no line with "
       "\"0Harmonic frequencies (cm\" in columns 1..25)"},
      {"ir_row_cut_short.out",
       ":40:43: expected a number for the IR intensity of mode 3, found "
       "the end of the line"},
  };
  for (const Case& c : cases) {
    const std::string msg = Refusal(DataFile(std::string("gaussian90/bad/") + c.file), kFormat);
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << c.file << ": " << msg;
  }
}

TEST(Gaussian90Reader, OtherLayoutsAreRefused) {
  struct Case {
    std::string path;
    const char* phrase;
  } cases[] = {
      {DataFile("gaussian98/h2o2_vcd.out"), "without a frequency section"},
      {DataFile("gaussian98/bad/gaussian09_log.out"), "without a frequency section"},
      {DataFile("gaussian94/formaldehyde.out"), "without a frequency section"},
      {DataFile("short_g94/water.out"), "without a frequency section"},
      {test::SourceDir() + "/examples/chfclbrf.inp", "without a frequency section"},
  };
  for (const Case& c : cases) {
    const std::string msg = Refusal(c.path, kFormat);
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << c.path << ": " << msg;
  }
  const std::string dir = test::CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
  for (const char* f : {"g09_dvb_raman.out", "g03_dvb_ir.out", "xtb661_g98format_dvb.out"}) {
    const std::string msg = Refusal(dir + "/" + f, kFormat);
    EXPECT_NE(msg.find("the file ends without a frequency section"), std::string::npos) << msg;
  }
}

}  // namespace
}  // namespace nmv
