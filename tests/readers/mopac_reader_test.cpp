// Mopac reader: the fixture through the load pipeline, page marks, atom codes, real files, bad
// input.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/errors.h"
#include "readers/readers.h"
#include "tests/readers/reader_test_support.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

using test::Fmt;
using test::JoinLines;
using test::LineOf;
using test::SplitLines;

// Fixture paths are built from the source directory, so the tests do not depend on the working
// directory.
std::string data(const std::string& name) {
  return test::SourceDir() + "/tests/data/mopac/" + name;
}

using Loader = test::PipelineLoader<InputFormatId::Mopac>;
using Direct = test::DirectReader<ReadMopac>;

// A small FORCE run in the fixture's layout. The mass-weighted coordinate r of mode k is
// (100 r + k) / 10000 and its dipole (k/100, -k/100, k/1000).
struct MopacAtom {
  // The atomic number, printed as an integer in the ATOM column.
  int z;
  // zz is the z coordinate, because z already holds the atomic number.
  double x, y, zz;
};
// The knobs that mopacText turns into an output text.
struct MopacRun {
  std::vector<MopacAtom> atoms;
  std::vector<double> freqs;
  // When false, no FREQUENCIES, REDUCED MASSES AND VIBRATIONAL DIPOLES table is written.
  bool dipoles = true;
  // When true, a page-mark line starting with "1" is placed before atom 2; the reader has to pass
  // over it.
  bool pageBreakInOrientation = false;
};

// Builds a header, the orientation table, an optional dipole table, the mass-weighted analysis and
// the closing DESCRIPTION OF VIBRATIONS line. Both tables come in blocks of at most six modes. The
// displacement of row r in mode k is (100r + k)/10000, so row 3 of mode 5 is 0.0305.
std::string mopacText(const MopacRun& r) {
  const int n = static_cast<int>(r.atoms.size());
  const int m = static_cast<int>(r.freqs.size());
  std::string t = "1****************\n ** MOPAC:  VERSION  6.00 **\n\n LARGE FORCE\n\n\n";
  t += "         ORIENTATION OF MOLECULE IN FORCE CALCULATION\n\n    NO.       ATOM         X      "
       "   Y         Z\n\n";
  for (int i = 1; i <= n; ++i) {
    if (r.pageBreakInOrientation && i == 2)
      t += "1                                          TEST RUN       PAGE   2\n";
    const MopacAtom& a = r.atoms[i - 1];
    // Fmt is given doubles, so the integer number and atomic number are printed with %.0f; the
    // widths 6, 10, 14, 10, 10 fix the columns the reader parses.
    t += Fmt("%6.0f", i) + Fmt("%10.0f", a.z) + Fmt("%14.4f", a.x) + Fmt("%10.4f", a.y) +
         Fmt("%10.4f", a.zz) + "\n";
  }
  t += "\n\n    FIRST DERIVATIVES WILL BE USED IN THE CALCULATION OF SECOND DERIVATIVES\n\n";
  if (r.dipoles) {
    t += "           FREQUENCIES, REDUCED MASSES AND VIBRATIONAL DIPOLES\n\n\n";
    // Blocks run b..e with e = min(b + 5, m); nine modes give 1..6 and then 7..9.
    for (int b = 1; b <= m; b += 6) {
      const int e = std::min(b + 5, m);
      t += "    I   ";
      for (int k = b; k <= e; ++k) t += Fmt("%10.0f", k);
      t += "\n FREQ(I) ";
      for (int k = b; k <= e; ++k) t += Fmt("%10.4f", r.freqs[k - 1]);
      t += "\n\n";
      // Each dipole component is k times the scale; mode 7 gives 0.07, -0.07 and 0.007.
      const double scale[] = {0.01, -0.01, 0.001};
      const char* axis[] = {" DIPX(I) ", " DIPY(I) ", " DIPZ(I) "};
      for (int a = 0; a < 3; ++a) {
        t += axis[a];
        for (int k = b; k <= e; ++k) t += Fmt("%10.5f", k * scale[a]);
        t += "\n";
      }
      t += "\n\n";
    }
  }
  t += "           MASS-WEIGHTED COORDINATE ANALYSIS\n\n\n\n";
  for (int b = 1; b <= m; b += 6) {
    const int e = std::min(b + 5, m);
    t += "\n     ROOT NO.";
    for (int k = b; k <= e; ++k) t += Fmt("%5.0f       ", k);
    // Each block is laid out as the ROOT NO. line, a blank line, the frequencies, a line of three
    // blanks, then 3n rows; lastMopac4Job relies on the same offsets.
    t += "\n\n         ";
    for (int k = b; k <= e; ++k) t += Fmt("%12.5f", r.freqs[k - 1]);
    t += "\n   \n";
    for (int row = 1; row <= 3 * n; ++row) {
      t += Fmt("%11.0f", row);
      for (int k = b; k <= e; ++k) t += Fmt("%12.5f", (100.0 * row + k) / 1e4);
      t += "\n";
    }
    t += "\n\n\n";
  }
  // The closing heading marks where the mass-weighted section ends.
  return t + "          DESCRIPTION OF VIBRATIONS\n\n == MOPAC DONE ==\n";
}

// Nine frequencies for three atoms, so 3n modes fill one block of six and one of three; six of
// them are near zero, and some of those are negative.
MopacRun hydrogenSulphide() {
  MopacRun r;
  r.atoms = {{16, 0.0, 0.0, 0.1027}, {1, 0.0, 0.9612, -0.8215}, {1, 0.0, -0.9612, -0.8215}};
  r.freqs = {1188.1234, 2611.5678, 2625.9012, 0.0031, -0.0012, 0.0022, 9.8765, -4.3210, 2.1098};
  return r;
}

// The fixture goes through the whole load pipeline. The element codes are O 2, C 1 and H 4, and
// near-zero negative frequencies are kept as printed. Dipoles are checked in both blocks.
TEST(MopacReader, LoadsTheFixtureWithModesAndDipoles) {
  Loader l;
  ASSERT_TRUE(l.load(data("formaldehyde_force.out")).loaded);
  const MoleculeModel& m = l.model;
  EXPECT_EQ(m.AtomCount, 4);
  EXPECT_EQ(m.ModeCount, 12);
  // The arrays are 1-based like the model, so index 0 is unused; the symbols are two characters
  // with a trailing blank.
  const char* symbols[] = {"", "O ", "C ", "H ", "H "};
  const int codes[] = {0, 2, 1, 4, 4};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(m.AtomSymbol[i], symbols[i]);
    EXPECT_EQ(m.AtomType[i], codes[i]);
    EXPECT_EQ(m.AtomCharge[i], 0.0f);
  }
  EXPECT_FLOAT_EQ(m.Freq[1], 1185.31224f);
  EXPECT_FLOAT_EQ(m.Freq[7], -0.00052f);
  EXPECT_FLOAT_EQ(m.Freq[12], -3.11076f);
  EXPECT_FLOAT_EQ(m.CartDisp[1][1], -0.14844f);
  EXPECT_FLOAT_EQ(m.CartDisp[1][12], -0.6501f);
  EXPECT_FLOAT_EQ(m.CartDisp[12][1], 0.64772f);
  // Row 7 of the second block follows a page-break line.
  EXPECT_FLOAT_EQ(m.CartDisp[7][7], 0.62788f);
  EXPECT_FLOAT_EQ(m.CartDisp[12][12], -0.35003f);
  EXPECT_FLOAT_EQ(m.ElDipole[1][1], 0.50274f);
  EXPECT_FLOAT_EQ(m.ElDipole[1][2], 0.73693f);
  EXPECT_FLOAT_EQ(m.ElDipole[1][3], -1.18947f);
  EXPECT_FLOAT_EQ(m.ElDipole[12][2], 0.00199f);
  // Nothing fills the magnetic dipoles, so they stay zero.
  EXPECT_EQ(m.MagDipole[1][1], 0.0f);
  EXPECT_TRUE(l.user.messages.empty());
  EXPECT_EQ(l.form.Label2, "4 atoms");
  EXPECT_EQ(l.form.Edit3, "12");
  EXPECT_EQ(l.form.SpinEdit1Max, 12);
  EXPECT_EQ(l.form.Edit1, "0.00") << "the mode range is published when the geometry is read";
  EXPECT_EQ(m.NeighbourCount[2], 3) << "C bonded to O and both H";
}

// The direct reader, without the pipeline, leaves Coords exactly as the orientation block prints
// them.
TEST(MopacReader, KeepsTheOrientationInAngstrom) {
  Direct d;
  d.readText(test::ReadFile(data("formaldehyde_force.out")));
  EXPECT_FLOAT_EQ(d.model.Coords[1][1], -0.6102f);
  EXPECT_FLOAT_EQ(d.model.Coords[3][2], 0.9297f);
  EXPECT_FLOAT_EQ(d.model.Coords[4][2], -0.9297f);
  EXPECT_EQ(d.model.DipStrength[1], 0.0f) << "the strengths are the side files' business";
}

// Empty lines are passed over alike whether they end in LF or CR LF.
TEST(MopacReader, CrLfLineEndsReadAsLf) {
  // The same lines are joined with LF and with CR LF; the frequencies, every displacement and one
  // dipole must come out identical.
  const std::vector<std::string> lines = SplitLines(test::ReadFile(data("formaldehyde_force.out")));
  Direct a, b;
  a.readText(JoinLines(lines, lines.size()));
  b.readText(JoinLines(lines, lines.size(), "\r\n"));
  EXPECT_EQ(b.model.AtomCount, 4);
  EXPECT_EQ(b.model.Freq, a.model.Freq);
  for (int r = 1; r <= 12; ++r)
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(b.model.CartDisp[r][k], a.model.CartDisp[r][k]);
  EXPECT_EQ(b.model.ElDipole[5][3], a.model.ElDipole[5][3]);
}

// Both the page mark in the orientation and the split into blocks of six and three are checked
// against the generated values; the last displacement, row 9 of mode 9, is (900 + 9)/10000 =
// 0.0909.
TEST(MopacReader, ThreeAtomsReadNineModesInBlocksOfSixAndThree) {
  MopacRun r = hydrogenSulphide();
  r.pageBreakInOrientation = true;
  Direct d;
  d.readText(mopacText(r));
  const MoleculeModel& m = d.model;
  EXPECT_EQ(m.AtomCount, 3);
  EXPECT_EQ(m.ModeCount, 9);
  EXPECT_FLOAT_EQ(m.Coords[2][2], 0.9612f) << "the page-break line before atom 2 is passed over";
  EXPECT_FLOAT_EQ(m.Freq[9], 2.1098f);
  for (int row = 1; row <= 9; ++row)
    for (int k = 1; k <= 9; ++k)
      EXPECT_FLOAT_EQ(m.CartDisp[row][k], (100.0f * row + k) / 1e4f) << row << " " << k;
  for (int k = 1; k <= 9; ++k) {
    EXPECT_FLOAT_EQ(m.ElDipole[k][1], k / 100.0f);
    EXPECT_FLOAT_EQ(m.ElDipole[k][2], -k / 100.0f);
    EXPECT_FLOAT_EQ(m.ElDipole[k][3], k / 1000.0f);
  }
  // Sulphur is not among the mapped elements: code 0, but it stays sulphur, without a message.
  EXPECT_EQ(m.AtomType[1], 0);
  EXPECT_EQ(m.AtomSymbol[1], "S ");
  EXPECT_EQ(m.AtomicNumber[1], 16);
  EXPECT_EQ(m.AtomSymbol[2], "H ");
  EXPECT_EQ(m.AtomicNumber[2], 1);
  EXPECT_TRUE(d.ctx.messages.empty());
}

// Five elements get their short codes; the others keep their own symbol and atomic number, and
// only what is no element (0, 99, 200) is X.
TEST(MopacReader, FiveElementsAreMappedAndEveryOtherAtomKeepsItsElement) {
  // Ten atoms spaced 2 Angstrom apart along x give 30 modes of 100k cm-1 each, in five blocks; 0,
  // 99 and 200 are not elements.
  MopacRun r;
  const int z[] = {1, 6, 7, 8, 9, 0, 16, 17, 99, 200};
  for (int i = 0; i < 10; ++i) r.atoms.push_back({z[i], 2.0 * i, 0.0, 0.0});
  for (int k = 1; k <= 30; ++k) r.freqs.push_back(100.0 * k);
  Direct d;
  d.readText(mopacText(r));
  const char* labels[] = {"", "H ", "C ", "N ", "O ", "F ", "X ", "S ", "Cl", "X ", "X "};
  // Indexed by atom: the codes are H 4, C 1, N 3, O 2 and F 10, and every other atom gets 0.
  const int codes[] = {0, 4, 1, 3, 2, 10, 0, 0, 0, 0, 0};
  const int elements[] = {0, 1, 6, 7, 8, 9, 0, 16, 17, 0, 0};
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(d.model.AtomSymbol[i], labels[i]) << i;
    EXPECT_EQ(d.model.AtomType[i], codes[i]) << i;
    EXPECT_EQ(d.model.AtomicNumber[i], elements[i]) << i;
  }
  // Row 30 of mode 30 is (3000 + 30)/10000 = 0.303, the last value of the last block.
  EXPECT_FLOAT_EQ(d.model.CartDisp[30][30], 0.303f);
}

// The fixture already has its dipole table, so the reader stops after its normal coordinates; the
// H2S run appended after it must not replace the 4 atoms.
TEST(MopacReader, StopsAfterTheNormalCoordinatesOnceTheDipolesAreIn) {
  MopacRun second = hydrogenSulphide();
  const std::string text = test::ReadFile(data("formaldehyde_force.out")) + mopacText(second);
  Direct d;
  d.readText(text);
  EXPECT_EQ(d.model.AtomCount, 4);
  EXPECT_EQ(d.model.AtomSymbol[2], "C ");
}

// Without a dipole table, the pipeline still loads all 9 modes and leaves every dipole at zero.
TEST(MopacReader, WithoutADipoleTableTheModesLoadWithZeroDipoles) {
  MopacRun r = hydrogenSulphide();
  r.dipoles = false;
  Loader l;
  ASSERT_TRUE(l.loadText(mopacText(r)).loaded);
  EXPECT_EQ(l.model.ModeCount, 9);
  EXPECT_FLOAT_EQ(l.model.Freq[2], 2611.5678f);
  EXPECT_EQ(l.model.ElDipole[2][1], 0.0f);
}

// The corpus's MOPAC 4.00 file (1987) indents its headings one blank less than MOPAC 6: the
// orientation by eight blanks, MASS-WEIGHTED from column 11. It holds four FORCE jobs; without a
// dipole table the reader reads to the end, and the last job, the seven atoms of C2H5 (a saddle
// point: root 1 is imaginary), is what loads, with every one of its 21 roots.
struct Mopac4Job {
  // One row per atom: the atomic number followed by x, y and z.
  std::vector<std::vector<double>> atoms;  // Z x y z
  std::vector<double> freqs;
  // Each of the 3N rows collects that coordinate's displacement in every root, across all blocks.
  std::vector<std::vector<double>> rows;  // 3N rows of all roots
};

// The last orientation block and the last MASS-WEIGHTED section of the file, read line by line.
Mopac4Job lastMopac4Job(const std::vector<std::string>& lines) {
  Mopac4Job job;
  // These hold the index of the last line containing each heading; the file's last job is
  // therefore the one read.
  std::size_t orientation = 0, massWeighted = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("ORIENTATION OF MOLECULE IN") != std::string::npos) orientation = i;
    if (lines[i].find("MASS-WEIGHTED") != std::string::npos) massWeighted = i;
  }
  // Starting 4 lines after the heading skips the heading, a blank, the column header and another
  // blank. An atom row holds five numbers (number, Z, x, y, z), and the first line with another
  // count ends the table.
  for (std::size_t i = orientation + 4; i < lines.size(); ++i) {
    const std::vector<double> v = test::NumbersAfter(lines[i], 0);
    if (v.size() != 5) break;
    job.atoms.push_back({v[1], v[2], v[3], v[4]});
  }
  job.rows.resize(3 * job.atoms.size());
  for (std::size_t i = massWeighted; i < lines.size(); ++i) {
    if (lines[i].find("DESCRIPTION OF VIBRATIONS") != std::string::npos) break;
    if (lines[i].find("ROOT NO.") == std::string::npos) continue;
    // The frequencies are two lines after ROOT NO., and the rows start four lines after it, as in
    // mopacText's layout.
    const std::vector<double> f = test::NumbersAfter(lines[i + 2], 0);
    job.freqs.insert(job.freqs.end(), f.begin(), f.end());
    for (std::size_t r = 0; r < job.rows.size(); ++r) {
      const std::vector<double> v = test::NumbersAfter(lines[i + 4 + r], 0);
      // Each row must hold its row number plus one value per frequency in the block; begin() + 1
      // drops the row number.
      EXPECT_EQ(v.size(), f.size() + 1) << lines[i + 4 + r];
      job.rows[r].insert(job.rows[r].end(), v.begin() + 1, v.end());
    }
  }
  return job;
}

TEST(MopacReader, TheMopac4FileLoadsWithAllItsNumbers) {
  const std::string corpus = test::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
  const std::string path = corpus + "/mopac4_testdata.out";
  Loader l;
  ASSERT_TRUE(l.load(path).loaded);
  const MoleculeModel& m = l.model;
  // As read by eye from the file (lines 5041-5047 and 5230-5441).
  ASSERT_EQ(m.AtomCount, 7);
  ASSERT_EQ(m.ModeCount, 21);
  EXPECT_EQ(m.AtomSymbol[1], "C ");
  EXPECT_EQ(m.AtomSymbol[2], "C ");
  EXPECT_EQ(m.AtomSymbol[7], "H ");
  EXPECT_FLOAT_EQ(test::ReadCoord(m, 1, 1), -0.73f);
  EXPECT_FLOAT_EQ(test::ReadCoord(m, 5, 3), -1.1052f);
  EXPECT_FLOAT_EQ(test::ReadCoord(m, 7, 2), -0.8611f);
  EXPECT_FLOAT_EQ(m.Freq[1], -3310.18589f);
  EXPECT_FLOAT_EQ(m.Freq[12], 3392.8099f);
  EXPECT_FLOAT_EQ(m.Freq[16], 0.06186f);
  EXPECT_FLOAT_EQ(m.Freq[21], -11.60484f);
  EXPECT_FLOAT_EQ(m.CartDisp[13][1], 0.92418f);
  EXPECT_FLOAT_EQ(m.CartDisp[15][11], 0.94662f);
  EXPECT_FLOAT_EQ(m.CartDisp[3][18], -0.64288f);
  EXPECT_FLOAT_EQ(m.CartDisp[21][21], -0.05313f);
  EXPECT_EQ(m.ElDipole[11][1], 0.0f) << "MOPAC 4.00 prints no vibrational dipoles";

  // Every number of the last job, against the file read line by line.
  const Mopac4Job job = lastMopac4Job(SplitLines(test::ReadFile(path)));
  ASSERT_EQ(job.atoms.size(), 7u);
  ASSERT_EQ(job.freqs.size(), 21u);
  // Indexed by atomic number: codes[1] = 4 for H and codes[6] = 1 for C, the only elements in this
  // job.
  const int codes[] = {0, 4, 0, 0, 0, 0, 1};  // by atomic number: H 4, C 1
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(m.AtomType[i], codes[static_cast<int>(job.atoms[i - 1][0])]) << i;
    for (int a = 1; a <= 3; ++a)
      EXPECT_FLOAT_EQ(test::ReadCoord(m, i, a), static_cast<float>(job.atoms[i - 1][a]));
  }
  for (int k = 1; k <= 21; ++k) {
    EXPECT_EQ(m.Freq[k], static_cast<float>(job.freqs[k - 1])) << k;
    for (int r = 1; r <= 21; ++r)
      EXPECT_EQ(m.CartDisp[r][k], static_cast<float>(job.rows[r - 1][k - 1])) << r << " " << k;
  }
}

// Headings are found by their text: the layout with every heading one blank less or one more
// indented loads the same.
TEST(MopacReader, HeadingsAreFoundByTheirTextAtAnyIndentation) {
  const std::string base = mopacText(hydrogenSulphide());
  Direct reference;
  reference.readText(base);
  // "" removes one leading blank from each heading (substr(1)) and " " adds one; both must read
  // the same as the unchanged text.
  for (const char* shift : {"", " "}) {
    SCOPED_TRACE(std::string("one blank ") + (*shift ? "more" : "less"));
    std::string text = base;
    for (const char* heading :
         {"         ORIENTATION", "           FREQUENCIES, ", "           MASS-WEIGHTED"}) {
      const std::string h = heading;
      text = test::Replaced(text, h, (*shift ? " " + h : h.substr(1)));
    }
    Direct d;
    d.readText(text);
    ASSERT_EQ(d.model.AtomCount, 3);
    EXPECT_EQ(d.model.ModeCount, 9);
    EXPECT_EQ(d.model.Coords[2][2], reference.model.Coords[2][2]);
    for (int k = 1; k <= 9; ++k) {
      EXPECT_EQ(d.model.Freq[k], reference.model.Freq[k]);
      EXPECT_EQ(d.model.ElDipole[k][1], reference.model.ElDipole[k][1]);
      for (int r = 1; r <= 9; ++r)
        EXPECT_EQ(d.model.CartDisp[r][k], reference.model.CartDisp[r][k]);
    }
  }
}

// MOPAC2016 gives its atoms by symbol, which this format does not read: the load stops at the
// first atom line, named.
TEST(MopacReader, AMopac2016FileIsRefusedAtItsFirstAtomLine) {
  const std::string corpus = test::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
  Loader l;
  try {
    l.load(corpus + "/mopac2016_h2o_force.out");
    ADD_FAILURE() << "no error";
  } catch (const LoadError& e) {
    const std::string msg = e.what();
    EXPECT_NE(msg.find("mopac2016_h2o_force.out:108:"), std::string::npos) << msg;
    EXPECT_NE(msg.find("expected an integer, found \"O\""), std::string::npos) << msg;
  }
  // A refused load leaves the model empty.
  EXPECT_EQ(l.model.AtomCount, 0);
}

// Cut after any line: an error until the last row of the normal coordinates is in.
TEST(MopacReader, AFileCutAfterAnyLineEndsWithAnErrorUntilTheModesAreIn) {
  const std::vector<std::string> lines = SplitLines(test::ReadFile(data("formaldehyde_force.out")));
  // This is the line of row 12 in the ROOT NO. 7 block, the last row of the last block; the third
  // argument of LineOf is where the search starts.
  const int lastRow =
      LineOf(lines, "         12",
             LineOf(lines, "     ROOT NO.    7", LineOf(lines, "           MASS-WEIGHTED")));
  // Every cut from 0 lines up to the whole file is tried: a load succeeds exactly when the cut
  // keeps line lastRow, and throws otherwise.
  for (std::size_t k = 0; k <= lines.size(); ++k) {
    SCOPED_TRACE("cut after line " + std::to_string(k));
    Loader l;
    try {
      EXPECT_TRUE(l.loadText(JoinLines(lines, k)).loaded);
      EXPECT_GE(static_cast<int>(k), lastRow);
    } catch (const LoadError& e) {
      EXPECT_LT(static_cast<int>(k), lastRow) << e.what();
    }
  }
}

TEST(MopacReader, BadInputGivesAClearErrorAndKeepsThePreviousModel) {
  const std::string good = test::ReadFile(data("formaldehyde_force.out"));
  const std::vector<std::string> lines = SplitLines(good);
  // Cuts the file after the first line that starts with prefix at or after line `from`, plus
  // `more` further lines.
  auto cutAfter = [&](const std::string& prefix, int more, int from = 1) {
    return JoinLines(lines, static_cast<std::size_t>(LineOf(lines, prefix, from) + more));
  };
  // Inserts the bad line after line `after`, so it becomes line after + 1;
  // garbageAfter(orientation + 5) is reported at orientation + 6.
  auto garbageAfter = [&](int after) {
    std::vector<std::string> v = lines;
    v.insert(v.begin() + after, "      3         @@ 1.5.3 garbage");
    return JoinLines(v, v.size());
  };
  const int orientation = LineOf(lines, "         ORIENTATION");
  const int frequencies = LineOf(lines, "           FREQUENCIES, ");
  const int massWeighted = LineOf(lines, "           MASS-WEIGHTED");
  std::string badX = good;
  // Swaps the decimal point of the first "1.2203" for a comma; that number starts in column 25.
  badX.replace(badX.find("1.2203    0.9297"), 6, "1,2203");
  // Each case gives a name, a file, a text and the expected phrase. In "cut after the
  // orientation", orientation + 7 keeps the heading, a blank, the header, a blank and atoms 1-4,
  // so the reader reports that it ended after 4 atoms.
  const std::vector<test::RefusalCase> cases = {
      {"empty file", "", "", "no orientation block found"},
      {"S-matrix file", test::SourceDir() + "/examples/chfclbrf.inp", "",
       "no orientation block found"},
      {"Gaussian log", data("bad/gaussian_log.out"), "", "no orientation block found"},
      {"Cadpac 5 output", test::SourceDir() + "/tests/data/cadpac5/h2o2_vcd.out", "",
       "no orientation block found"},
      {"geometry without modes", data("bad/geometry_only.out"), "",
       "no mass-weighted normal coordinates (a line starting with \"MASS-WEIGHTED\") after the "
       "orientation block"},
      {"modes before the orientation", data("bad/modes_before_orientation.out"), "",
       "the mass-weighted normal coordinates of line 4 have no geometry to belong to"},
      {"no atom lines", data("bad/no_atom_lines.out"), "",
       ":3: the orientation block has no atom lines"},
      {"cut in the orientation", "", cutAfter("     2         6", 0),
       "the file ends inside the orientation block of line " + std::to_string(orientation) +
           ", after 2 atoms"},
      {"cut after the orientation", "", JoinLines(lines, static_cast<std::size_t>(orientation + 7)),
       "the file ends inside the orientation block of line " + std::to_string(orientation) +
           ", after 4 atoms"},
      {"cut before the modes", "", cutAfter(" STEP:   2", 0),
       "no mass-weighted normal coordinates"},
      {"cut in the dipoles", "", cutAfter(" DIPY(I)", 0, frequencies + 10),
       "the vibrational dipoles of modes 7..12"},
      {"cut between dipole blocks", "", cutAfter(" DIPT(I)", 0),
       "no mass-weighted normal coordinates"},
      {"cut in the frequencies", "", cutAfter("     ROOT NO.    1", 1, massWeighted),
       "the file ends inside the frequencies of the mass-weighted normal coordinates after mode 0"},
      {"cut in a block", "", cutAfter("          5", 0, massWeighted),
       "the file ends inside the mass-weighted normal coordinates of modes 1..6, at atom 2"},
      {"cut in the second block", "", cutAfter("         11", 0, massWeighted + 25),
       "the file ends inside the mass-weighted normal coordinates of modes 7..12, at atom 4"},
      {"cut inside a line", "",
       good.substr(0, good.find("  0.43443", good.find("MASS-WEIGHTED")) + 4),
       "the file ends inside the mass-weighted normal coordinates of modes 1..6, at atom 3"},
      {"garbage in the orientation", "", garbageAfter(orientation + 5),
       ":" + std::to_string(orientation + 6) + ":17: expected an integer, found \"@@\""},
      {"bad coordinate", "", badX,
       ":" + std::to_string(orientation + 6) + ":25: expected a number, found \"1,2203\""},
      {"garbage in the dipoles", "", garbageAfter(frequencies + 8),
       ":" + std::to_string(frequencies + 9) + ":17: expected a number, found \"@@\""},
      {"garbage in a block", "", garbageAfter(massWeighted + 12),
       ":" + std::to_string(massWeighted + 13) + ":17: expected a number, found \"@@\""},
  };
  // After each refusal, the model loaded earlier from the fixture must still hold its 4 atoms.
  test::ExpectRefusalsKeepThePreviousModel<Loader>(data("formaldehyde_force.out"), 4, cases);
}

}  // namespace
}  // namespace nmv
