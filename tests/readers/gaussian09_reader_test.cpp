// Gaussian 09 reader through the load pipeline, and broken input for both new Gaussian readers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "load/load_pipeline.h"
#include "model/errors.h"
#include "tests/readers/reader_test_support.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

using test::DataFile;
using test::Load;
using test::Loaded;
using test::LoadInto;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Displacements of the fixtures: d(i, k, c) = ((7i + 11k + 5c) mod 41 - 20) / 25.
float fixtureDisplacement(int atom, int mode, int axis) {
  return static_cast<float>(((7 * atom + 11 * mode + 5 * axis) % 41 - 20) / 25.0);
}

void expectFixtureDisplacements(const MoleculeModel& m) {
  for (int i = 1; i <= m.AtomCount; ++i)
    for (int k = 1; k <= m.ModeCount; ++k)
      for (int c = 1; c <= 3; ++c)
        ASSERT_EQ(m.CartDisp[3 * (i - 1) + c][k], fixtureDisplacement(i, k, c))
            << "atom " << i << " mode " << k << " axis " << c;
}

// Coordinates as read, before the pipeline centred them.
float readCoord(const MoleculeModel& m, int atom, int axis) {
  return m.Coords[atom][axis] + m.Centroid[axis] - (axis < 3 ? m.PlotShift[axis] : 0.0f);
}

const std::vector<float> kCh2oFreq = {1201.5f, 1255.25f, 1531.125f, 1801.75f, 2851.375f, 2923.625f};

TEST(Gaussian09Reader, LoadsEveryNumberOfAFrequencyRun) {
  Loaded l;
  LoadInto(l, DataFile("gaussian09/ch2o_vcd.log"), InputFormatId::Gaussian09);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_TRUE(l.user.messages.empty());
  EXPECT_EQ(m.AtomCount, 4);
  EXPECT_EQ(m.ModeCount, 6);
  EXPECT_EQ(m.FirstMode, 1);
  EXPECT_EQ(m.LastMode, 6);
  const int types[] = {0, 1, 4, 4, 2};
  const char* symbols[] = {"", "C ", "H ", "H ", "O "};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(m.AtomType[i], types[i]);
    EXPECT_EQ(m.AtomSymbol[i], symbols[i]);
    EXPECT_EQ(m.AtomCharge[i], 0.0f);
  }
  // The standard orientation, printed after the input orientation, is the one kept.
  const float coords[5][3] = {
      {}, {0, 0.53f, 0}, {0.935f, 1.11f, 0}, {-0.935f, 1.11f, 0}, {0, -0.68f, 0}};
  for (int i = 1; i <= 4; ++i)
    for (int a = 1; a <= 3; ++a) EXPECT_NEAR(readCoord(m, i, a), coords[i][a - 1], 1e-5);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(m.Freq[k], kCh2oFreq[k - 1]);
  expectFixtureDisplacements(m);

  // Default strings: Dip. str., Rot. str., Depolar (P), Depolar (U) and IR Inten are printed.
  const float dip[] = {34.3912f, 35.4573f, 130.0129f, 24.4844f, 11.6225f, 78.7203f};
  const float rot[] = {1.5f, -2.25f, 0.125f, -0.0625f, 3.75f, -4.5f};
  const float depP[] = {0.75f, 0.7499f, 0.4706f, 0.2785f, 0.1912f, 0.75f};
  const float depU[] = {0.8571f, 0.857f, 0.64f, 0.4357f, 0.3211f, 0.8569f};
  const float ir[] = {11.25f, 12.5f, 50.125f, 10.75f, 9.5f, 67.0f};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(m.SpectraCols[k][1], dip[k - 1]);
    EXPECT_EQ(m.SpectraCols[k][2], rot[k - 1]);
    EXPECT_EQ(m.SpectraCols[k][4], depP[k - 1]);
    EXPECT_EQ(m.SpectraCols[k][5], depU[k - 1]);
    EXPECT_EQ(m.SpectraCols[k][9], ir[k - 1]);
    for (int c : {3, 6, 7, 8}) EXPECT_EQ(m.SpectraCols[k][c], 0.0f) << "mode " << k << " col " << c;
  }

  EXPECT_EQ(l.form.Edit3, "6");
  EXPECT_EQ(l.form.SpinEdit1Max, 6);
  EXPECT_EQ(l.form.Label2, "4 atoms");
  EXPECT_FALSE(l.form.Label3Visible);

  // The atoms of the last orientation block stay in tem.scr: atomic number and x, y, z.
  EXPECT_EQ(l.scratch.substr(0, 2), "6 ");
  size_t lines = 0;
  for (char c : l.scratch) lines += c == '\n';
  EXPECT_EQ(lines, 4u);
  EXPECT_NE(l.scratch.find("\n8 "), std::string::npos);
}

TEST(Gaussian09Reader, WritesTheNineColumnTable) {
  Loaded l;
  LoadInto(l, DataFile("gaussian09/ch2o_vcd.log"), InputFormatId::Gaussian09);
  ASSERT_TRUE(l.outcome.loaded);
  const std::string expected =
      "  NM   Energy Dip. str.    Rot. str.    Raman1 Fr= 1 Depolar (P)  Depolar (U)  CID1        "
      " ROA1   Fr= 1 ROA1   Fr= 2 IR Inten    \r\n"
      "      cm^-1         D^2               cgs*1e44\r\n" +
      std::string(50, '-') +
      "\r\n"
      "   1  1201.500 3.439E+0001  1.500E+0000  0.000E+0000  7.500E-0001  8.571E-0001 "
      " 0.000E+0000  0.000E+0000  0.000E+0000  1.125E+0001 \r\n"
      "   2  1255.250 3.546E+0001 -2.250E+0000  0.000E+0000  7.499E-0001  8.570E-0001 "
      " 0.000E+0000  0.000E+0000  0.000E+0000  1.250E+0001 \r\n";
  EXPECT_EQ(l.table.substr(0, expected.size()), expected);
  size_t rows = 0;
  for (size_t p = 0; (p = l.table.find("\r\n", p)) != std::string::npos; p += 2) ++rows;
  EXPECT_EQ(rows, 3u + 6u + 1u);
}

TEST(Gaussian09Reader, SelectionStringsChooseTheRows) {
  TspectraformState spectra;
  spectra.Edit[3] = "Raman Activ --";
  spectra.Edit[6] = "E-M angle   --";
  spectra.Edit[7] = "Red. masses --";
  spectra.Edit[8] = "Frc consts  -- and anything after 13 characters";
  Loaded l;
  LoadInto(l, DataFile("gaussian09/ch2o_vcd.log"), InputFormatId::Gaussian09, spectra);
  ASSERT_TRUE(l.outcome.loaded);
  const float raman[] = {0.0218f, 6.0244f, 21.4502f, 1.3596f, 110.6841f, 38.7779f};
  const float angle[] = {80, 95, 89, 91, 70, 100};
  const float mass[] = {1.3348f, 1.3041f, 2.947f, 1.4267f, 1.0451f, 1.1203f};
  const float frc[] = {1.2883f, 1.3753f, 4.163f, 2.4808f, 6.6606f, 7.6808f};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(l.model.SpectraCols[k][3], raman[k - 1]);
    EXPECT_EQ(l.model.SpectraCols[k][6], angle[k - 1]);
    EXPECT_EQ(l.model.SpectraCols[k][7], mass[k - 1]);
    EXPECT_EQ(l.model.SpectraCols[k][8], frc[k - 1]);
  }
  EXPECT_EQ(l.table.substr(0, l.table.find('\r')),
            "  NM   Energy Dip. str.    Rot. str.    Raman Activ  Depolar (P)  Depolar (U)  "
            "E-M angle    Red. masses  Frc consts   IR Inten    ");
}

TEST(Gaussian09Reader, EmptySelectionStringSelectsNoRow) {
  // A line holding one blank inside a block, and numbers on lines of their own, belong to no
  // row: an empty string takes nothing from them and the column stays 0.
  std::string text = ReadFile(DataFile("gaussian09/ch2o_vcd.log"));
  const std::string row = " IR Inten    --     11.2500";
  const size_t at = text.find('\n', text.find(row)) + 1;
  text.insert(at, " \n   7.5   8.5\n   9.5\n");
  TempDir dir;
  WriteFile(dir.file("one_char_label.log"), text);
  TspectraformState spectra;
  spectra.Edit[6] = "";
  Loaded l;
  LoadInto(l, dir.file("one_char_label.log"), InputFormatId::Gaussian09, spectra);
  ASSERT_TRUE(l.outcome.loaded);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(l.model.SpectraCols[k][6], 0.0f);
  EXPECT_EQ(l.model.Freq[4], kCh2oFreq[3]);
  expectFixtureDisplacements(l.model);
}

TEST(Gaussian09Reader, LinearMoleculeFromAZMatrixOrientation) {
  Loaded l;
  LoadInto(l, DataFile("gaussian09/co2_zmatrix.log"), InputFormatId::Gaussian09);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_EQ(m.AtomCount, 3);
  EXPECT_EQ(m.ModeCount, 4);  // 3N-5; the last block holds one mode
  EXPECT_TRUE(l.form.Label3Visible);
  EXPECT_NEAR(readCoord(m, 2, 3), 1.16f, 1e-5);
  const float freq[] = {667.125f, 667.25f, 1333.5f, 2349.75f};
  const float ir[] = {30.5f, 30.25f, 0.0f, 550.5f};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(m.Freq[k], freq[k - 1]);
    EXPECT_EQ(m.SpectraCols[k][9], ir[k - 1]);
  }
  expectFixtureDisplacements(m);
  EXPECT_EQ(l.form.Edit3, "4");
}

// freq=hpmodes: the five-decimal displacements of the table printed first replace the
// two-decimal ones; everything else is the same as without that table.
TEST(Gaussian09Reader, HighPrecisionModesReplaceTheTwoDecimalOnes) {
  const Loaded plain = Load(DataFile("gaussian09/hobr.log"), InputFormatId::Gaussian09);
  const Loaded hp = Load(DataFile("gaussian09/hobr_hpmodes.log"), InputFormatId::Gaussian09);
  ASSERT_TRUE(plain.outcome.loaded);
  ASSERT_TRUE(hp.outcome.loaded);
  ASSERT_EQ(hp.model.ModeCount, 3);
  const float five[3][9] = {
      {0.12134f, 0.31872f, 0.52391f, 0.40456f, 0.59712f, 0.80234f, 0.68129f, -0.75843f, -0.56422f},
      {0.56218f, 0.75791f, -0.68347f, -0.79612f, -0.60418f, -0.39537f, -0.52249f, -0.31652f,
       -0.12374f},
      {-0.63781f, -0.44296f, -0.23658f, -0.36412f, -0.15519f, 0.04387f, -0.08463f, 0.11622f,
       0.32481f}};
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(hp.model.Freq[k], plain.model.Freq[k]);
    EXPECT_EQ(hp.model.IrIntensity[k], plain.model.IrIntensity[k]);
    for (int r = 1; r <= 9; ++r) {
      EXPECT_EQ(hp.model.CartDisp[r][k], five[k - 1][r - 1]) << "mode " << k << " row " << r;
      EXPECT_NEAR(plain.model.CartDisp[r][k], five[k - 1][r - 1], 0.005f);
    }
  }
  EXPECT_EQ(hp.table, plain.table);
}

// A broken line of the high-precision table is refused where it stands; a table of more modes
// than the molecule has is not used.
TEST(GaussianNewReadersBadInput, BrokenHighPrecisionTable) {
  const std::string text = ReadFile(DataFile("gaussian09/hobr_hpmodes.log"));
  const std::vector<std::string> lines = test::SplitLines(text);
  const int row = test::LineOf(lines, "   2     2     1");
  const struct {
    const char* name;
    std::string text;
    std::string phrase;
  } cases[] = {
      {"AtomOutOfOrder", test::Replaced(text, "   2     2     1   ", "   2     3     1   "),
       "input.out:" + std::to_string(row) +
           ": expected the high-precision displacement line of coordinate y of atom 2"},
      {"BadNumber", test::Replaced(text, "0.59712", "0.59x12"),
       "input.out:" + std::to_string(row) + ": expected a number for mode 1"},
      {"ShortLine", test::Replaced(text, "   0.59712  -0.60418  -0.15519", "   0.59712"),
       "3 integers and 3 numbers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string msg = test::RefusalOfText(c.text, InputFormatId::Gaussian09);
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << msg;
  }
  // Four modes announced in a block of a molecule of three: the two-decimal table is read.
  Loaded l;
  test::LoadText(l,
                 test::Replaced(text, "       Frequencies ---   626.5000 1162.2500 3609.0000",
                                "       Frequencies ---   626.5000 1162.2500 3609.0000 3700.0"),
                 InputFormatId::Gaussian09);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_EQ(l.model.CartDisp[1][1], 0.12f);
}

TEST(Gaussian09Reader, ElementWithoutCodeKeepsItsSymbolAndAtomicNumber) {
  // Three copies of the orientation block, as an optimisation prints them: one message.
  std::string text = ReadFile(DataFile("gaussian09/hobr.log"));
  const size_t from = text.find("                         Standard orientation:");
  const size_t to = text.find(" Harmonic frequencies");
  const std::string block = text.substr(from, to - from);
  text.insert(from, block + block);
  TempDir dir;
  WriteFile(dir.file("hobr3.log"), text);
  for (const std::string& path : {DataFile("gaussian09/hobr.log"), dir.file("hobr3.log")}) {
    Loaded l;
    LoadInto(l, path, InputFormatId::Gaussian09);
    ASSERT_TRUE(l.outcome.loaded) << path;
    EXPECT_TRUE(l.user.messages.empty()) << path;
    EXPECT_EQ(l.model.AtomType[3], 0);
    EXPECT_EQ(l.model.AtomSymbol[3], "Br");
    EXPECT_EQ(l.model.AtomicNumber[3], 35);
    EXPECT_EQ(l.model.NeighbourCount[3], 1) << "O-Br bonded with bromine's radius";
    EXPECT_EQ(l.model.AtomSymbol[1], "O ");
    EXPECT_EQ(l.model.ModeCount, 3);
    EXPECT_EQ(l.model.Freq[3], 3609.0f);
    expectFixtureDisplacements(l.model);
  }
}

// ---- Broken input, both readers -------------------------------------------------------------

struct Reader {
  const char* name;
  InputFormatId id;
};
const Reader kG03{"gaussian03", InputFormatId::Gaussian03};
const Reader kG09{"gaussian09", InputFormatId::Gaussian09};

// A model and form loaded before the failing load; a refused load must leave both untouched.
struct Previous {
  Loaded l;
  Previous() { LoadInto(l, DataFile("gaussian09/hobr.log"), InputFormatId::Gaussian09); }
};

// Loads `path` and expects a LoadError naming the file and `line` (0: no line) and `phrase`.
void expectRefused(const std::string& path, const Reader& r, int line, const std::string& phrase,
                   const TspectraformState& spectra = {}) {
  Previous before;
  MoleculeModel model = before.l.model;
  TForm2State form = before.l.form;
  form.CheckedFormat = r.id;
  CollectingDialog user;
  TempDir dir;
  LoadOptions options;
  options.outputDir = dir.path();
  try {
    LoadAndReport(path, model, form, spectra, user, options);
    ADD_FAILURE() << path << " as " << r.name << ": loaded, expected \"" << phrase << "\"";
  } catch (const LoadError& e) {
    const std::string msg = e.what();
    const std::string where = line > 0 ? path + ":" + std::to_string(line) + ":" : path + ": ";
    EXPECT_EQ(msg.rfind(where, 0), 0u) << msg << "\nexpected to start with " << where;
    EXPECT_NE(msg.find(phrase), std::string::npos) << msg << "\nexpected: " << phrase;
  }
  EXPECT_EQ(model.AtomCount, 3) << path;
  EXPECT_EQ(model.Freq[3], 3609.0f) << path;
  EXPECT_EQ(form.Label2, "3 atoms") << path;
  EXPECT_FALSE(std::filesystem::exists(dir.file("file.tab"))) << path;
}

struct BadFile {
  const char* file;
  Reader reader;
  int line;  // 0: the message names the file only
  const char* phrase;
};

TEST(GaussianNewReadersBadInput, BrokenFilesAreRefusedWithAClearMessage) {
  const BadFile cases[] = {
      {"gaussian09/bad/no_frequency_section.log", kG09, 0, "no frequency section"},
      {"gaussian09/bad/no_frequency_section.log", kG03, 0, "no frequency section"},
      {"gaussian09/bad/frequencies_before_orientation.log", kG09, 6,
       "the frequency section starts before any orientation block"},
      {"gaussian09/bad/one_atom.log", kG09, 13,
       "holds 1 atom, which has no vibrational modes (3N-5 = -2)"},
      {"gaussian09/bad/orientation_without_rule.log", kG09, 14,
       "the file ends inside the orientation block of line 6, before its closing rule"},
      {"gaussian09/bad/garbage_in_orientation.log", kG09, 12,
       "expected an atom line (centre, atomic number, type, x, y, z) or the closing rule of the "
       "orientation block of line 6, found \" Stoichiometry    H2O\""},
      {"gaussian09/bad/displacement_line_short.log", kG09, 25,
       "the displacement line of atom 2 for modes 1 to 3 holds fewer than 11 numbers"},
      {"gaussian09/bad/atomic_number_mismatch.log", kG09, 26,
       "atom 3 has atomic number 1 in the orientation block of line 6 but 9 in the displacement "
       "line of atom 3"},
      {"gaussian09/bad/kvat_smatrix.inp", kG09, 0, "no frequency section"},
      {"gaussian09/bad/kvat_smatrix.inp", kG03, 0, "no frequency section"},
      {"gaussian03/bad/empty.log", kG03, 0, "no frequency section"},
      {"gaussian03/bad/empty.log", kG09, 0, "no frequency section"},
      {"gaussian03/bad/missing_frequencies_row.log", kG03, 22,
       "no \"Frequencies --\" row before the displacement header of modes 1 to 3"},
      {"gaussian03/bad/no_displacement_header.log", kG03, 32,
       "the file ends before the displacement header"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " as " + c.reader.name);
    expectRefused(DataFile(c.file), c.reader, c.line, c.phrase);
  }
}

TEST(GaussianNewReaders, SelectionStringsReadOnlyTheirOwnRow) {
  // A string naming the frequency row copies the frequencies; two strings naming one row both
  // take its numbers. Neither reads on into the next row.
  TspectraformState spectra;
  spectra.Edit[1] = "Frequencies --";
  spectra.Edit[6] = "IR Inten    --";
  for (const Reader& r : {kG03, kG09}) {
    SCOPED_TRACE(r.name);
    const Loaded l = Load(DataFile("gaussian09/ch2o_vcd.log"), r.id, spectra);
    ASSERT_TRUE(l.outcome.loaded);
    for (int k = 1; k <= 6; ++k) {
      EXPECT_EQ(l.model.SpectraCols[k][1], l.model.Freq[k]);
      EXPECT_EQ(l.model.SpectraCols[k][6], l.model.SpectraCols[k][9]);
      EXPECT_EQ(l.model.SpectraCols[k][6], l.model.IrIntensity[k]);
    }
  }
}

// The lines of `text`, each with its line end.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  size_t p = 0;
  while (p < text.size()) {
    size_t e = text.find('\n', p);
    e = e == std::string::npos ? text.size() : e + 1;
    out.push_back(text.substr(p, e - p));
    p = e;
  }
  return out;
}

// Index of the n-th line (1-based) that starts with `prefix`.
size_t lineStartingWith(const std::vector<std::string>& lines, const std::string& prefix,
                        int n = 1) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(prefix, 0) == 0 && --n == 0) return i;
  ADD_FAILURE() << "no line starts with \"" << prefix << "\"";
  return 0;
}

int lineCount(const std::string& text) {
  int n = 1;
  for (char c : text) n += c == '\n';
  return n;
}

struct Cut {
  const char* what;
  const char* prefix;  // the line where the file is cut
  int occurrence;
  int keep;            // characters of that line kept; -1: the whole line with its line end
  const char* phrase;  // nullptr: the shortened file still loads
};

// A fixture with the starts of its lines that the cuts and insertions look for.
struct Fixture {
  const char* file;
  Reader reader;
  const char* header;       // the displacement header
  const char* orientAtom2;  // atom 2 of the input (1st) and standard (2nd) orientation
  const char* atomLine2;    // atom 2 of the first (1st) and second (2nd) mode block
  const char* lastLine;     // the last atom of the first (1st) and second (2nd) mode block
};

const Fixture kFixtures[] = {
    {"gaussian09/ch2o_vcd.log", kG09, "  Atom  AN", "      2          1", "     2   1",
     "     4   8"},
    {"gaussian03/ch2o_ir.log", kG03, " Atom AN", "    2          1", "   2   1", "   4   8"},
};

TEST(GaussianNewReadersBadInput, FilesCutAtEverySection) {
  for (const Fixture& f : kFixtures) {
    const std::string text = ReadFile(DataFile(f.file));
    const std::vector<std::string> lines = linesOf(text);
    const Cut cuts[] = {
        {"before any orientation", " #P", 1, -1, "no frequency section"},
        {"inside the orientation header", " Center", 1, -1,
         "the file ends inside the orientation block"},
        {"inside the input orientation atoms", f.orientAtom2, 1, -1,
         "the file ends inside the orientation block"},
        {"in the middle of an atom line", f.orientAtom2, 2, 20,
         "the file ends inside the orientation block of line"},
        {"after the orientations", " Rotational constants", 1, -1, "no frequency section"},
        {"after the frequency heading", " Harmonic frequencies", 1, -1,
         "the file ends before the displacement header"},
        {"inside the frequency row", " Frequencies --", 1, 27,
         "the file ends inside the row \"Frequencies --\" of modes 1 to 3"},
        {"inside the IR row", " IR Inten", 1, 30,
         "the file ends inside the row \"IR Inten    --\" of modes 1 to 3"},
        {"after the displacement header", f.header, 1, -1,
         "the file ends before the displacement line of atom 1 for modes 1 to 3"},
        {"inside a displacement line", f.atomLine2, 1, 40,
         "the file ends inside the displacement line of atom 2 for modes 1 to 3"},
        {"between the mode blocks", f.lastLine, 1, -1,
         "the file ends before the displacement header (\"Atom"},
        {"inside the second block's frequencies", " Frequencies --", 2, 15,
         "the file ends inside the row \"Frequencies --\" of modes 4 to 6"},
        {"inside the last displacement line", f.lastLine, 2, 40,
         "the file ends inside the displacement line of atom 4 for modes 4 to 6"},
        {"before the last number, after a blank", f.lastLine, 2,
         static_cast<int>(lines[lineStartingWith(lines, f.lastLine, 2)].find_last_not_of("\r\n")) -
             3,
         "the file ends inside the displacement line of atom 4 for modes 4 to 6"},
        {"after the last number, without a line end", f.lastLine, 2,
         static_cast<int>(lines[lineStartingWith(lines, f.lastLine, 2)].find_last_not_of("\r\n")) +
             1,
         nullptr},
        {"after the last displacement line", f.lastLine, 2, -1, nullptr},
    };
    for (const Cut& c : cuts) {
      SCOPED_TRACE(std::string(f.file) + " cut " + c.what);
      const size_t at = lineStartingWith(lines, c.prefix, c.occurrence);
      std::string cutText;
      for (size_t i = 0; i < at; ++i) cutText += lines[i];
      cutText += c.keep < 0 ? lines[at] : lines[at].substr(0, static_cast<size_t>(c.keep));
      TempDir dir;
      const std::string path = dir.file("cut.log");
      WriteFile(path, cutText);
      if (c.phrase) {
        const bool namesFile = std::string(c.phrase) == "no frequency section";
        expectRefused(path, f.reader, namesFile ? 0 : lineCount(cutText), c.phrase);
      } else {
        Loaded l;
        LoadInto(l, path, f.reader.id);
        ASSERT_TRUE(l.outcome.loaded);
        EXPECT_EQ(l.model.ModeCount, 6);
        EXPECT_EQ(l.model.Freq[6], kCh2oFreq[5]);
        expectFixtureDisplacements(l.model);
      }
    }
  }
}

struct Garbage {
  const char* what;
  const char* after;  // the garbage line goes after this line
  int occurrence;
  const char* line;
  const char* phrase;  // nullptr: the garbage is passed over and the file loads as before
};

TEST(GaussianNewReadersBadInput, GarbageLinesInsideEachBlock) {
  for (const Fixture& f : kFixtures) {
    const std::string text = ReadFile(DataFile(f.file));
    const std::vector<std::string> lines = linesOf(text);
    const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    const Garbage cases[] = {
        {"in the standard orientation", f.orientAtom2, 2, " #@! garbage !@#",
         "expected an atom line"},
        {"a number in the orientation", f.orientAtom2, 2, "   17", "expected an atom line"},
        {"before the first row", " and normal coordinates", 1, " #@! garbage !@#", nullptr},
        {"between the rows", " Frc consts", 1, " #@! garbage !@#", nullptr},
        {"in the displacements", f.atomLine2, 1, " #@! garbage !@#",
         "expected an integer, found \"#@!\""},
        {"an atom line too many", f.atomLine2, 1,
         "     7   1  0.1 0.1 0.1  0.1 0.1 0.1  0.1 0.1 0.1",
         "expected the displacement line of atom 3 for modes 1 to 3, found atom number 7"},
        {"between the mode blocks", f.lastLine, 1, " #@! garbage !@#", nullptr},
        {"a selected row with text", " IR Inten", 2, " IR Inten    --   1.0  n/a  2.0",
         "expected a number, found \"n/a\""},
    };
    for (const Garbage& g : cases) {
      SCOPED_TRACE(std::string(f.file) + ": garbage " + g.what);
      const size_t at = lineStartingWith(lines, g.after, g.occurrence);
      std::string changed;
      for (size_t i = 0; i <= at; ++i) changed += lines[i];
      changed += g.line + eol;
      for (size_t i = at + 1; i < lines.size(); ++i) changed += lines[i];
      TempDir dir;
      const std::string path = dir.file("garbage.log");
      WriteFile(path, changed);
      if (g.phrase) {
        expectRefused(path, f.reader, static_cast<int>(at) + 2, g.phrase);
      } else {
        Loaded l;
        LoadInto(l, path, f.reader.id);
        ASSERT_TRUE(l.outcome.loaded);
        EXPECT_EQ(l.model.AtomCount, 4);
        EXPECT_EQ(l.model.ModeCount, 6);
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(l.model.Freq[k], kCh2oFreq[k - 1]);
        EXPECT_EQ(l.model.SpectraCols[3][9], 50.125f);
        expectFixtureDisplacements(l.model);
      }
    }
  }
}

// Every prefix of a fixture, cut at a line end or in the middle of a line, either loads or is
// refused with a LoadError; nothing else escapes and nothing hangs. Exactly the prefixes that
// hold the last displacement load, with either reader (each reads both layouts).
TEST(GaussianNewReadersBadInput, EveryPrefixLoadsOrIsRefused) {
  for (const Fixture& f : kFixtures) {
    const std::string text = ReadFile(DataFile(f.file));
    const std::vector<std::string> lines = linesOf(text);
    const size_t last = lineStartingWith(lines, f.lastLine, 2);
    size_t complete = 0;  // length of the shortest prefix that holds every number
    for (size_t i = 0; i < last; ++i) complete += lines[i].size();
    complete += lines[last].find_last_not_of("\r\n") + 1;
    TempDir dir;
    const std::string path = dir.file("prefix.log");
    std::string prefix;
    for (const std::string& line : lines) {
      for (const size_t keep : {line.size() / 2, line.size()}) {
        const std::string cut = prefix + line.substr(0, keep);
        WriteFile(path, cut);
        for (const Reader& r : {kG03, kG09}) {
          SCOPED_TRACE(std::string(f.file) + " as " + r.name + ", cut at byte " +
                       std::to_string(cut.size()));
          const bool loads = cut.size() >= complete;
          Loaded l;
          try {
            LoadInto(l, path, r.id, dir);
            EXPECT_TRUE(loads);
            EXPECT_EQ(l.model.ModeCount, 6);
          } catch (const LoadError& e) {
            EXPECT_FALSE(loads) << e.what();
          }
        }
      }
      prefix += line;
    }
  }
}

// A frequency log keeps the force field of its archive entry and the thermochemistry's masses;
// force constants that do not fit the molecule are a warning and no Hessian; a log without an
// archive has none and takes the element table's masses.
TEST(Gaussian09Reader, KeepsTheArchiveForceFieldAndTheThermochemistryMasses) {
  const std::string corpus = test::CorpusDir();
  const std::string path = corpus + "/g09_formaldehyde_vcd.out";
  if (corpus.empty() || !std::filesystem::exists(path)) GTEST_SKIP() << "corpus file absent";
  const Loaded l = Load(path, InputFormatId::Gaussian09);
  ASSERT_TRUE(l.outcome.loaded);
  const MoleculeModel& m = l.model;
  ASSERT_EQ(m.Hessian.size(), 144u);
  EXPECT_EQ(m.DipoleDerivatives.size(), 36u);
  EXPECT_EQ(m.PolarizabilityDerivatives.size(), 72u);
  EXPECT_EQ(m.AtomMass[1], 12.0f);  // " Atom     1 has atomic number  6 and mass  12.00000"
  EXPECT_EQ(m.AtomMass[4], 15.99491f);
  // The trace of each atom's block does not depend on the frame: that of the carbon is
  // 0.78777817 + 0.84415053 + 0.22467365 in the archive.
  EXPECT_NEAR(m.Hessian[0] + m.Hessian[13] + m.Hessian[26], 0.78777817 + 0.84415053 + 0.22467365,
              1e-6);
  EXPECT_TRUE(l.outcome.warnings.empty());

  const std::string text = ReadFile(path);
  TempDir dir;
  auto load = [&](const std::string& changed) {
    WriteFile(dir.file("f.log"), changed);
    return Load(dir.file("f.log"), InputFormatId::Gaussian09);
  };
  // One force constant fewer: "\\NImag=0\\0.78777817," loses its first number.
  const Loaded short_ = load(test::Replaced(text, "NImag=0\\\\0.78777817,", "NImag=0\\\\"));
  ASSERT_TRUE(short_.outcome.loaded);
  EXPECT_TRUE(short_.model.Hessian.empty());
  ASSERT_EQ(short_.outcome.warnings.size(), 1u);
  EXPECT_NE(short_.outcome.warnings[0].find(":540: the archive entry: the force constants after "
                                            "\"NImag=\" hold 77 numbers, expected 78 for 4 atoms"),
            std::string::npos)
      << short_.outcome.warnings[0];

  const Loaded none = load(text.substr(0, text.find(" 1\\1\\")));
  ASSERT_TRUE(none.outcome.loaded);
  EXPECT_TRUE(none.model.Hessian.empty());
  EXPECT_EQ(none.model.AtomMass[1], 12.0f);  // the thermochemistry comes before the archive
  EXPECT_TRUE(none.outcome.warnings.empty());
}

}  // namespace
}  // namespace nmv
