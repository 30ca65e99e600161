// Gaussian 90 reader through the load pipeline: own fixtures and broken input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/readers/reader_test_support.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

using test::DataFile;
using test::ExpectFiveColumnListing;
using test::Loaded;
using test::LoadInto;
using test::ParseFiveColumnListing;
using test::ReadFile;
using test::Refusal;
using test::RefusalOfText;
using test::Replaced;

// Every load and refusal in this file goes through the Gaussian 90 reader.
constexpr InputFormatId kFormat = InputFormatId::Gaussian90;

TEST(Gaussian90Reader, LoadsFiveColumnBlocksWithTheIrIntensitiesAsPrinted) {
  Loaded l;
  LoadInto(l, DataFile("gaussian90/formaldehyde.out"), kFormat);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_TRUE(l.user.messages.empty());
  EXPECT_EQ(m.AtomCount, 4);
  // Six modes means the frequency section has one full block of five modes and a second block with
  // one mode.
  EXPECT_EQ(m.ModeCount, 6);  // blocks of five and one
  // The mode range and the "Last mode" field are not touched.
  EXPECT_EQ(m.FirstMode, 1);
  EXPECT_EQ(m.LastMode, 9999);
  EXPECT_EQ(l.form.Edit3, "9999");
  EXPECT_EQ(l.form.Label2, "4 atoms");
  // Index 0 is an empty placeholder because atoms are numbered from 1. Each symbol is two
  // characters wide, padded with a space.
  const char* symbols[] = {"", "C ", "H ", "H ", "O "};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(m.AtomSymbol[i], symbols[i]);
  EXPECT_EQ(m.AtomCharge[2], 0.193451f);
  EXPECT_EQ(m.IrIntensity[3], 50.4624f);
  EXPECT_EQ(m.IrIntensity[6], 67.3121f);
  // The row is 3*(atom-1)+axis, so atom 4 along x is row 3*3+1 = 10.
  EXPECT_EQ(m.CartDisp[10][2], -0.07403f);  // atom 4, x, mode 2
  // Checks every one of the 6 modes against a separate parse of the same fixture text.
  ExpectFiveColumnListing(
      m, ParseFiveColumnListing(ReadFile(DataFile("gaussian90/formaldehyde.out"))), 6);
}

// CO2 has N = 3 atoms, so 3N-6 gives 3 modes, even though the molecule is linear.
TEST(Gaussian90Reader, LinearMoleculeIsReadWithThreeNMinusSixModes) {
  Loaded l;
  LoadInto(l, DataFile("gaussian90/co2_linear.out"), kFormat);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_FALSE(l.form.Label3Visible);  // not tested for linearity
  EXPECT_EQ(l.model.ModeCount, 3);     // of the four printed
  EXPECT_EQ(l.model.AtomCharge[1], 0.98142f);
  // Only the first 3 printed modes are compared with the listing.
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

// Changing atom 4 from oxygen (8) to 93 puts it one past the accepted range of 0..92.
TEST(Gaussian90Reader, AtomicNumberOutsideTheTableEndsTheLoad) {
  const std::string text = ReadFile(DataFile("gaussian90/formaldehyde.out"));
  const std::string msg = RefusalOfText(
      Replaced(text, "    4          8        0.000199", "    4         93        0.000199"),
      kFormat);
  // The message gives both the atom's own line and the line where its block starts.
  EXPECT_NE(msg.find(":21: atom 4 of the orientation block that starts on line 13 has atomic "
                     "number 93, outside 0..92"),
            std::string::npos)
      << msg;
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
  // Each phrase is matched as a substring, so a message may also carry the file path before the
  // phrase.
  for (const Case& c : cases) {
    const std::string msg = Refusal(DataFile(std::string("gaussian90/bad/") + c.file), kFormat);
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << c.file << ": " << msg;
  }
}

}  // namespace
}  // namespace nmv
