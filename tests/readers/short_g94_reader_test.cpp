// Short Gaussian 94 reader through the load pipeline: own fixtures and broken input.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/readers/reader_test_support.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

using test::DataFile;
using test::Loaded;
using test::LoadInto;
using test::LoadText;
using test::ReadCoord;
using test::ReadFile;
using test::Refusal;
using test::RefusalOfText;
using test::Replaced;

constexpr InputFormatId kFormat = InputFormatId::ShortG94;

TEST(ShortG94Reader, LoadsTwoBlocksOfThreeModes) {
  Loaded l;
  LoadInto(l, DataFile("short_g94/formaldehyde.out"), kFormat);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_TRUE(l.user.messages.empty());
  EXPECT_EQ(m.AtomCount, 4);
  EXPECT_EQ(m.ModeCount, 6);
  EXPECT_EQ(m.FirstMode, 1);
  EXPECT_EQ(m.LastMode, 6);
  EXPECT_EQ(l.form.Edit3, "6");
  EXPECT_EQ(l.form.Label2, "4 atoms");
  EXPECT_FALSE(l.form.Label3Visible);
  const char* symbols[] = {"", "C ", "H ", "H ", "O "};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(m.AtomSymbol[i], symbols[i]);
    EXPECT_EQ(m.AtomCharge[i], 0.0f);  // the charges block is not read
  }
  // The standard orientation, printed after the Z-matrix orientation, wins.
  EXPECT_NEAR(ReadCoord(m, 2, 1), 0.924720f, 1e-6);
  EXPECT_EQ(m.Freq[5], 3288.8988f);
  EXPECT_EQ(m.IrIntensity[3], 50.4624f);  // km/mol as printed
  EXPECT_EQ(m.RamanActivity[5], 110.6841f);
  EXPECT_EQ(m.CartDisp[4][2], -0.25f);  // atom 2, x, mode 2
  test::ExpectThreeColumnListing(
      m, test::ParseThreeColumnListing(ReadFile(DataFile("short_g94/formaldehyde.out"))),
      nullptr);  // no dipole strength: the file gives no dipoles
  // Neither dipoles nor rotatory strengths: the table shows zeros beside the Raman activity.
  EXPECT_NE(l.table.find("   5  3288.899     0.0000E+0000     0.000E+0000  1.107E+0002\r\n"),
            std::string::npos)
      << l.table;
}

TEST(ShortG94Reader, ThreeAtomsGiveOneBlock) {
  Loaded l;
  LoadInto(l, DataFile("short_g94/water.out"), kFormat);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_EQ(l.model.ModeCount, 3);
  test::ExpectThreeColumnListing(
      l.model, test::ParseThreeColumnListing(ReadFile(DataFile("short_g94/water.out"))),
      nullptr);  // no dipole strength: the file gives no dipoles
}

TEST(ShortG94Reader, DisplacementRowsStartAtTheFirstLineWithTwoBlanks) {
  const std::string text = ReadFile(DataFile("short_g94/water.out"));
  const std::string caption =
      " Atom AN      X      Y      Z        X      Y      Z        X      Y      Z\n";
  Loaded clean;
  LoadText(clean, text, kFormat);
  ASSERT_TRUE(clean.outcome.loaded);
  struct Case {
    const char* replacement;  // for the caption line
    const char* phrase;       // nullptr: loads as the clean file
  } cases[] = {
      {" Some extra text\n Atom AN\n", nullptr},
      {" \n", nullptr},  // a line of one blank: the rows start on the next line
      {"", nullptr},     // no caption at all
      {"  note: a text line with two blanks\n",
       ":42:3: expected an integer for the atom number, found \"note:\""},
  };
  for (const Case& c : cases) {
    const std::string broken = Replaced(text, caption, c.replacement);
    if (!c.phrase) {
      Loaded l;
      LoadText(l, broken, kFormat);
      ASSERT_TRUE(l.outcome.loaded) << c.replacement;
      for (int k = 1; k <= 3; ++k)
        for (int r = 1; r <= 9; ++r)
          ASSERT_EQ(l.model.CartDisp[r][k], clean.model.CartDisp[r][k]) << c.replacement;
      continue;
    }
    const std::string msg = RefusalOfText(broken, kFormat);
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << c.replacement << ": " << msg;
  }
}

TEST(ShortG94Reader, RowsAreTakenByPositionNotByTheirLabels) {
  const std::string text = ReadFile(DataFile("short_g94/formaldehyde.out"));
  const std::string garbage = " garbage 12.5 ### not a row\n";
  // Rows are taken by position, their labels unread: a line slipped in between the frequency
  // row and the IR row moves every later row up by one, so the force constants are taken for
  // IR intensities. The file still reads.
  Loaded shifted;
  LoadText(shifted,
           Replaced(text, " Red. masses --     1.3348", garbage + " Red. masses --     1.3348"),
           kFormat);
  ASSERT_TRUE(shifted.outcome.loaded);
  EXPECT_EQ(shifted.model.IrIntensity[1], 1.2883f);
}

TEST(ShortG94Reader, AZeroFrequencyLoadsWithItsIrIntensityAsPrinted) {
  // Nothing is divided by the frequency: the IR intensity is kept in km/mol.
  Loaded l;
  LoadInto(l, DataFile("short_g94/zero_frequency.out"), kFormat);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_EQ(l.model.Freq[2], 0.0f);
  EXPECT_FALSE(std::isnan(l.model.IrIntensity[2]));
}

TEST(ShortG94Reader, BrokenFilesAreRefusedWithAClearMessage) {
  struct Case {
    const char* file;
    const char* phrase;
  } cases[] = {
      {"empty.out",
       ": the file ends without a frequency section (no line with \"Harmonic "
       "frequencies (cm\" in columns 2..25) and without an orientation block (no "
       "line with \"Standard orientation\" in columns 20..39)"},
      {"no_displacement_rows.out",
       ":44:1: the file ends inside the frequency block of modes "
       "1..3, before its displacement rows"},
  };
  for (const Case& c : cases) {
    const std::string msg = Refusal(DataFile(std::string("short_g94/bad/") + c.file), kFormat);
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << c.file << ": " << msg;
  }
}

}  // namespace
}  // namespace nmv
