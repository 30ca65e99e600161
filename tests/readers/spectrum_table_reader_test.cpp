// Reading a value column of a spectrum table back from the file.tab layout.
#include "readers/spectrum_table_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "derived/side_files.h"
#include "model/errors.h"
#include "model/form_state.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

const std::string kHead =
    "Normal mode * dipole strength * rotatory strength\r\n"
    "      cm^-1         D^2               cgs*1e44\r\n"
    "--------------------------------------------------\r\n";
const std::string kHyphens = "--------------------------------------------------\r\n";

// Room for 3 rows per atom.
MoleculeModel molecule(int atoms) {
  // AllocateModel is given 3 modes per atom, and the tests use 3 * atoms as the number of table
  // rows the molecule can hold.
  MoleculeModel m;
  AllocateModel(m, atoms, 3 * atoms);
  m.AtomCount = atoms;
  m.ModeCount = 3 * atoms;
  return m;
}

// Wraps the text in an input named t.tab and returns ReadSpectrumTable's message, which is empty
// on a clean end; the row count comes back through rows.
std::string read(const std::string& text, int column, MoleculeModel& m, int32_t& rows) {
  PendingError slot;
  TextInput in = TextInput::FromString(text, "t.tab", slot);
  return ReadSpectrumTable(in, column, m, rows);
}

TEST(ReadSpectrumTable, ReadsEachColumnOfATableTheLoadWrote) {
  // Six modes, two of them at or below 0.05 cm-1 in magnitude: four rows.
  MoleculeModel m = molecule(2);
  // Index 0 is unused because modes count from 1. Modes 1 (0.05) and 3 (-0.01) are left out of the
  // table, while -30 at mode 5 is kept.
  const float freq[7] = {0, 0.05f, 100, -0.01f, 250.5f, -30, 1500};
  for (int k = 1; k <= 6; ++k) {
    m.Freq[k] = freq[k];
    m.ElDipole[k][1] = static_cast<float>(k);  // D = k^2
    m.MagDipole[k][1] = -0.5f;                 // R = -k/2
    m.RamanActivity[k] = 10.0f * k;
  }
  // The table text comes from the writer, so each column read back is a round trip through the
  // file.tab layout.
  const std::string text = SpectrumTableText(m, TspectraformState{});
  // Rows from modes 2, 4, 5, 6: D = k^2, R = -k/2, Raman = 10k.
  const float f[5] = {0, 100, 250.5f, -30, 1500};
  const float v[4][5] = {{}, {0, 4, 16, 25, 36}, {0, -1, -2, -2.5f, -3}, {0, 20, 40, 50, 60}};
  // Value columns 1, 2 and 3 hold D, R and the Raman activity, compared against v[column].
  for (int column = 1; column <= 3; ++column) {
    MoleculeModel target = molecule(2);
    // Starting at -1 shows that the reader set the count.
    int32_t rows = -1;
    EXPECT_EQ(read(text, column, target, rows), "");
    ASSERT_EQ(rows, 4);
    for (int r = 1; r <= 4; ++r) {
      EXPECT_EQ(target.SpectrumTable[r][1], f[r]) << "row " << r;
      EXPECT_EQ(target.SpectrumTable[r][2], v[column][r]) << "column " << column << " row " << r;
    }
  }
}

TEST(ReadSpectrumTable, ReadsTheEighthOfNineGaussianColumns) {
  MoleculeModel m = molecule(1);
  m.Facts.SpectraColumns = true;  // a Gaussian 09 output's
  m.Freq[1] = 1234.5f;
  // Negative values: the first stands right after the frequency, with no blank between.
  for (int c = 1; c <= 9; ++c) m.SpectraCols[1][c] = -0.25f * c;
  const std::string text = SpectrumTableText(m, TspectraformState{});
  MoleculeModel target = molecule(1);
  int32_t rows = 0;
  EXPECT_EQ(read(text, 8, target, rows), "");
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(target.SpectrumTable[1][1], 1234.5f);
  EXPECT_EQ(target.SpectrumTable[1][2], -2.0f);
}

TEST(ReadSpectrumTable, UnknownValuesHaveNoStick) {
  // Mode 2's column 3 overflowed in the file: file.tab writes "NaN" and the spectrum window
  // draws no stick for it, while the other columns of that row still read.
  MoleculeModel m = molecule(1);
  m.Facts.SpectraColumns = true;  // a Gaussian 09 output's
  for (int k = 1; k <= 3; ++k) {
    m.Freq[k] = 100.0f * k;
    for (int c = 1; c <= 9; ++c) m.SpectraCols[k][c] = static_cast<float>(k + c);
  }
  // Column 3 of mode 2 becomes "NaN" in the text. Reading column 3 then keeps modes 1 and 3 only:
  // row 2 has frequency 300 and 3 + 3 = 6.
  m.SpectraCols[2][3] = kUnknownValue;
  const std::string text = SpectrumTableText(m, TspectraformState{});
  // Mode 2's next column, 2 + 4 = 6, still follows its NaN.
  EXPECT_NE(text.find("         NaN  6.000E+0000"), std::string::npos) << text;
  MoleculeModel target = molecule(1);
  int32_t rows = 0;
  EXPECT_EQ(read(text, 3, target, rows), "");
  ASSERT_EQ(rows, 2);
  EXPECT_EQ(target.SpectrumTable[1][1], 100.0f);
  EXPECT_EQ(target.SpectrumTable[2][1], 300.0f);
  EXPECT_EQ(target.SpectrumTable[2][2], 6.0f);
  // Column 4 of mode 2 is known, so all three rows are read into the same target.
  EXPECT_EQ(read(text, 4, target, rows), "");
  EXPECT_EQ(rows, 3);
}

TEST(ReadSpectrumTable, TheFirstCharacterOfARowIsSkipped) {
  // A four-digit row number loses its first digit, which is never used anyway.
  MoleculeModel m = molecule(1);
  int32_t rows = 0;
  // The leading "1" is skipped, "000" is the row number, 2.5e1 gives 25 and 7 is value column 1.
  EXPECT_EQ(read(kHead + "1000  2.5e1 7\r\n" + kHyphens, 1, m, rows), "");
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(m.SpectrumTable[1][1], 25.0f);
  EXPECT_EQ(m.SpectrumTable[1][2], 7.0f);
}

TEST(ReadSpectrumTable, StopsAtTheCapacityOrTheEndOfTheFileAndSaysWhy) {
  const std::string row = "   1   100.000     1.0000E+0000\r\n";
  struct Case {
    const char* name;
    int atoms;
    std::string text;
    int32_t rows;
    std::string phrase;  // empty: a clean end
  };
  const Case cases[] = {
      {"exactly full", 1, kHead + row + row + row + kHyphens, 3, ""},
      {"one row too many", 1, kHead + row + row + row + row + kHyphens, 3,
       "t.tab:7: the table has more rows than the 3 the loaded molecule has room for"},
      {"no molecule", 0, kHead + row + kHyphens, 0, "no rows were read"},
      {"no closing line", 2, kHead + row + row, 2,
       "t.tab: the table ends after 2 rows without its closing line"},
      {"no closing line nor line end", 2, kHead + row + "   2   200.0 3.0", 2, "ends after 2 rows"},
      {"Ctrl-Z before the closing line", 2, kHead + row + "\x1a" + kHyphens, 1,
       "ends after 1 row "},
      {"heading only", 2, kHead, 0, "ends after 0 rows"},
      {"empty file", 2, "", 0, "ends after 0 rows"},
  };
  for (const Case& c : cases) {
    MoleculeModel m = molecule(c.atoms);
    // -1 again, so every case must set the count.
    int32_t rows = -1;
    const std::string message = read(c.text, 1, m, rows);
    EXPECT_EQ(rows, c.rows) << c.name;
    if (c.phrase.empty())
      EXPECT_EQ(message, "") << c.name;
    else
      EXPECT_NE(message.find(c.phrase), std::string::npos) << c.name << ": " << message;
  }
}

TEST(ReadSpectrumTable, BadRowsStopWithTheLineTheColumnAndWhatWasFound) {
  const std::string good = "   1   100.000     1.0000E+0000    2.000E+0000\r\n";
  struct Case {
    const char* name;
    std::string row;
    int column;
    std::string where;
    std::string phrase;
  };
  // Each expected column is where the offending token begins. For a missing column it is one past
  // the row's end: "   2   200.000     3.0E+0000" is 28 characters, hence column 29. A Fortran D
  // exponent is not read as a number.
  const Case cases[] = {
      {"text for the frequency", "   2   abc    1.0\r\n", 1,
       "t.tab:5:8:", "expected the frequency, found \"abc\""},
      {"text for the row number", "   x   100.0    1.0\r\n", 1,
       "t.tab:5:4:", "expected an integer (the row number), found \"x\""},
      {"chosen column missing", "   2   200.000     3.0E+0000\r\n", 2, "t.tab:5:29:",
       "expected value column 2, found the end of the line (row 2 has 1 value columns)"},
      {"no frequency", "   2\r\n", 1,
       "t.tab:5:5:", "expected the frequency, found the end of the line"},
      {"empty line", "\r\n", 1, "t.tab:5:1:", "found an empty line"},
      {"beyond single precision", "   2   1e39   1\r\n", 1,
       "t.tab:5:8:", "within +-3.4E+38, found \"1e39\""},
      {"Fortran exponent", "   2   100.0   1.0D+00\r\n", 1,
       "t.tab:5:16:", "expected value column 1, found \"1.0D+00\""},
  };
  for (const Case& c : cases) {
    MoleculeModel m = molecule(2);
    int32_t rows = -1;
    try {
      read(kHead + good + c.row + kHyphens, c.column, m, rows);
      ADD_FAILURE() << "expected LoadError: " << c.name;
    } catch (const LoadError& e) {
      const std::string what = e.what();
      // rfind at position 0 checks that the message starts with the file, line and column.
      EXPECT_EQ(what.rfind(c.where, 0), 0u) << c.name << ": " << what;
      EXPECT_NE(what.find(c.phrase), std::string::npos) << c.name << ": " << what;
    }
    // The row read before the failing one stays both in rows and in the table.
    EXPECT_EQ(rows, 1) << c.name << ": the row read before stays";
    EXPECT_EQ(m.SpectrumTable[1][1], 100.0f) << c.name;
  }
}

TEST(ReadSpectrumTable, OpensTheFileByPath) {
  test::TempDir dir;
  const std::string path = dir.file("my.tab");
  test::WriteFile(path, kHead + "   1   100.000     1.0000E+0000    2.000E+0000\r\n" + kHyphens);
  MoleculeModel m = molecule(1);
  int32_t rows = 0;
  // The path overload opens the file itself and reads value column 2.
  EXPECT_EQ(ReadSpectrumTable(path, 2, m, rows), "");
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(m.SpectrumTable[1][2], 2.0f);

  try {
    ReadSpectrumTable(dir.file("missing.tab"), 1, m, rows);
    FAIL() << "expected LoadError";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot open " + dir.file("missing.tab")),
              std::string::npos);
  }
  // Column 0 is refused with a LoadError.
  EXPECT_THROW(ReadSpectrumTable(path, 0, m, rows), LoadError);
}

}  // namespace
}  // namespace nmv
