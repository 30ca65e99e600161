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
using test::JoinLines;
using test::Loaded;
using test::LoadInto;
using test::LoadText;
using test::ReadCoord;
using test::ReadFile;
using test::Refusal;
using test::RefusalOfText;
using test::Replaced;
using test::SplitLines;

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

TEST(ShortG94Reader, UnknownElementIsReportedAndLabelledX) {
  const std::string text = ReadFile(DataFile("short_g94/water.out"));
  Loaded l;
  LoadText(l, Replaced(text, "    2          1    ", "    2         35    "), kFormat);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_EQ(l.user.messages, std::vector<std::string>{"unknown atom 2 35"});
  EXPECT_EQ(l.model.AtomSymbol[2], "X ");
  EXPECT_EQ(l.model.AtomType[2], 0);
}

// Every cut of the file from its first orientation block to the end of the data it needs is
// refused, at each line end and in the middle of each line.
TEST(ShortG94Reader, EveryCutBeforeTheEndOfTheDataIsRefused) {
  struct Case {
    const char* file;
    std::size_t atoms;
  } cases[] = {{"short_g94/formaldehyde.out", 4}, {"short_g94/water.out", 3}};
  for (const Case& c : cases) {
    const std::vector<std::string> lines = SplitLines(ReadFile(DataFile(c.file)));
    std::size_t from = lines.size();
    std::size_t needed = 0;  // lines up to the last displacement row
    for (std::size_t n = 0; n < lines.size(); ++n) {
      if (from == lines.size() && lines[n].find(" orientation:") != std::string::npos) from = n;
      if (lines[n].rfind(" Atom AN", 0) == 0) needed = n + 1 + c.atoms;
    }
    ASSERT_LT(from, needed);
    for (std::size_t cut = from; cut < needed; ++cut) {
      for (bool half : {false, true}) {
        std::string text = JoinLines(lines, cut);
        if (half) text += lines[cut].substr(0, lines[cut].size() / 2);
        const std::string msg = RefusalOfText(text, kFormat);
        EXPECT_TRUE(msg.find("the file ends") != std::string::npos ||
                    msg.find("expected") != std::string::npos)
            << c.file << " cut at line " << cut << (half ? " and a half" : "") << ": " << msg;
      }
    }
    Loaded l;
    LoadText(l, JoinLines(lines, needed), kFormat);
    EXPECT_TRUE(l.outcome.loaded) << c.file;
  }
}

TEST(ShortG94Reader, CutsNameTheSectionCutShort) {
  const std::vector<std::string> lines =
      SplitLines(ReadFile(DataFile("short_g94/formaldehyde.out")));
  struct Case {
    const char* marker;  // first line holding it
    int after;           // lines kept after it
    const char* phrase;
  } cases[] = {
      {"Z-Matrix orientation:", 5,
       "the file ends inside the orientation block that starts on "
       "line 26, after 1 atom lines"},
      {" Sum of Mulliken", 0, "the file ends without a frequency section"},
      {" Harmonic frequencies", 1, "the file ends inside the header of the frequency section"},
      {" Harmonic frequencies", 3, "block that starts at mode 1 (mode numbers and symmetries)"},
      {" Frequencies --", 1,
       "the frequency block of modes 1..3 (reduced masses and force "
       "constants)"},
      {" IR Inten", 0, "the frequency block of modes 1..3 (Raman activity row)"},
      {" Depolar", 0, "the frequency block of modes 1..3, before its displacement rows"},
      {"   2   1", 0, "the frequency block of modes 1..3, at the displacement row of atom 3 of 4"},
      {"   4   8", 0, "block that starts at mode 4 (mode numbers and symmetries)"},
  };
  for (const Case& c : cases) {
    std::size_t n = 0;
    while (n < lines.size() && lines[n].find(c.marker) == std::string::npos) ++n;
    ASSERT_LT(n, lines.size()) << c.marker;
    const std::string msg = RefusalOfText(JoinLines(lines, n + 1 + c.after), kFormat);
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << c.marker << ": " << msg;
  }
}

TEST(ShortG94Reader, GarbageLinesInEachBlock) {
  const std::string text = ReadFile(DataFile("short_g94/formaldehyde.out"));
  Loaded clean;
  LoadText(clean, text, kFormat);
  ASSERT_TRUE(clean.outcome.loaded);
  const std::string garbage = " garbage 12.5 ### not a row\n";
  struct Case {
    const char* before;  // the garbage line goes in front of this text
    const char* phrase;  // nullptr: the line is passed over and the load is unchanged
  } cases[] = {
      {"    2          8        0.000000", "expected an atom line (2 integers, then x y z)"},
      {"    3          1       -0.927506", "expected an atom line"},
      {"  2  H    0.193451", nullptr},  // the charges are not read
      {" Atom AN      X", nullptr},     // text before the displacement rows
      {" Raman scattering activities", "expected a number for the frequency of mode 1"},
      {"   3   1    -0.00  -0.00   0.70",
       "expected an integer for the atom number, found "
       "\"garbage\""},
  };
  for (const Case& c : cases) {
    const std::string broken = Replaced(text, c.before, garbage + c.before);
    if (!c.phrase) {
      Loaded l;
      LoadText(l, broken, kFormat);
      ASSERT_TRUE(l.outcome.loaded) << c.before;
      EXPECT_EQ(l.table, clean.table) << c.before;
      for (int k = 1; k <= 6; ++k)
        for (int r = 1; r <= 12; ++r) ASSERT_EQ(l.model.CartDisp[r][k], clean.model.CartDisp[r][k]);
      continue;
    }
    const std::string msg = RefusalOfText(broken, kFormat);
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << c.before << ": " << msg;
  }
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

TEST(ShortG94Reader, OtherLayoutsAreRefused) {
  struct Case {
    std::string path;
    const char* phrase;
  } cases[] = {
      {DataFile("gaussian98/h2o2_vcd.out"),
       "found the frequency section without an orientation "
       "block before it (no line with \"Standard "
       "orientation\" in columns 20..39)"},
      {DataFile("gaussian98/bad/gaussian09_log.out"), "without an orientation block before it"},
      {DataFile("gaussian90/formaldehyde.out"), "expected a number for the frequency of mode 1"},
      {DataFile("gaussian94/formaldehyde.out"), "expected a number for the frequency of mode 1"},
      {test::SourceDir() + "/examples/chfclbrf.inp", "the file ends without a frequency section"},
  };
  for (const Case& c : cases) {
    const std::string msg = Refusal(c.path, kFormat);
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << c.path << ": " << msg;
  }
  const std::string dir = test::CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
  for (const char* f : {"g09_dvb_raman.out", "xtb661_g98format_dvb.out"}) {
    const std::string msg = Refusal(dir + "/" + f, kFormat);
    EXPECT_NE(msg.find("without an orientation block before it"), std::string::npos) << msg;
  }
}

}  // namespace
}  // namespace nmv
