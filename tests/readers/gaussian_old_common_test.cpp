// What the Gaussian 90, 94, 98 and short g94 readers share, one table per behaviour over the four
// formats: cut files, garbage lines, unknown elements and the layouts of the others.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/readers/reader_test_support.h"
#include "tests/test_support.h"
#include "vibrations/atom_masses.h"

namespace nmv {
namespace {

using test::DataFile;
using test::JoinLines;
using test::Loaded;
using test::LoadText;
using test::ReadFile;
using test::Refusal;
using test::RefusalOfText;
using test::Replaced;
using test::SplitLines;

// Aliases for the four formats under test, used in every table below.
constexpr auto kG90 = InputFormatId::Gaussian90;
constexpr auto kG94 = InputFormatId::Gaussian94;
constexpr auto kG98 = InputFormatId::Gaussian98;
constexpr auto kShort = InputFormatId::ShortG94;

// ---- Every cut before the end of the data ----------------------------------------------------

struct CutRow {
  InputFormatId format;
  const char* name;
  // A path relative to tests/data, as DataFile resolves it.
  const char* file;  // a fixture of tests/data
};

// GoogleTest finds this overload by argument-dependent lookup. It prints the row in failure
// messages in place of its raw bytes.
void PrintTo(const CutRow& r, std::ostream* os) {
  *os << FormatOf(r.format).caption << ", every cut of " << r.file;
}

class GaussianOldEveryCut : public testing::TestWithParam<CutRow> {};

// The cutting and the check of each refusal happen inside ExpectEveryCutRefused. This test only
// picks the fixture and the format.
TEST_P(GaussianOldEveryCut, EveryCutBeforeTheEndOfTheDataIsRefused) {
  test::ExpectEveryCutRefused(GetParam().file, GetParam().format);
}

// Both Gaussian 90 and Gaussian 98 get a linear CO2 fixture, whose mode count is not the nonlinear
// 3n - 6. test::FormatRowName builds each instance's name.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, GaussianOldEveryCut,
    testing::Values(CutRow{kG90, "Formaldehyde", "gaussian90/formaldehyde.out"},
                    CutRow{kG90, "Co2Linear", "gaussian90/co2_linear.out"},
                    CutRow{kG94, "Formaldehyde", "gaussian94/formaldehyde.out"},
                    CutRow{kG98, "H2o2Vcd", "gaussian98/h2o2_vcd.out"},
                    CutRow{kG98, "Co2Linear", "gaussian98/co2_linear.out"},
                    CutRow{kShort, "Formaldehyde", "short_g94/formaldehyde.out"},
                    CutRow{kShort, "Water", "short_g94/water.out"}),
    test::FormatRowName());

// ---- Cuts name the section cut short ---------------------------------------------------------

struct SectionCutRow {
  // One cut placed inside a named section, with the words the refusal must contain.
  InputFormatId format;
  const char* name;
  const char* file;
  // Matched as a substring anywhere in the line. Only its first occurrence counts.
  const char* marker;  // the cut is after the first line holding it
  int after;           // and this many lines more
  const char* phrase;  // part of the message
};

// Prints the format, the file and where the cut falls, so a failing instance says which section
// was cut.
void PrintTo(const SectionCutRow& r, std::ostream* os) {
  *os << FormatOf(r.format).caption << ", " << r.file << " cut " << r.after << " lines after \""
      << r.marker << "\"";
}

class GaussianOldSectionCut : public testing::TestWithParam<SectionCutRow> {};

TEST_P(GaussianOldSectionCut, CutsNameTheSectionCutShort) {
  const SectionCutRow& c = GetParam();
  const std::vector<std::string> lines = SplitLines(ReadFile(DataFile(c.file)));
  std::size_t n = 0;
  while (n < lines.size() && lines[n].find(c.marker) == std::string::npos) ++n;
  // A marker missing from the fixture stops the test here instead of cutting at the end of the
  // file.
  ASSERT_LT(n, lines.size()) << c.marker;
  const std::string msg = RefusalOfText(JoinLines(lines, n + 1 + c.after), c.format);
  // Only a part of the message is required. A row can therefore pin a line and column, an atom
  // count or a block name without spelling out the whole text.
  EXPECT_NE(msg.find(c.phrase), std::string::npos) << c.marker << ": " << msg;
}

// One fixture per format, shared by the section-cut, garbage and unknown-element tables.
constexpr const char* kG90File = "gaussian90/formaldehyde.out";
constexpr const char* kG94File = "gaussian94/formaldehyde.out";
constexpr const char* kG98File = "gaussian98/h2o2_vcd.out";
constexpr const char* kShortFile = "short_g94/formaldehyde.out";

// Rows are grouped by format and follow each file from top to bottom, so the counts in the
// messages grow with the cut: the Gaussian 94 block of modes 6..6 is the second block, and its row
// 10 of 12 comes after the first block's row 8 of 12.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, GaussianOldSectionCut,
    testing::Values(
        // Gaussian 90
        SectionCutRow{kG90, "InOrientationBlock", kG90File, "Standard orientation:", 5,
                      "the file ends inside the orientation block that starts on "
                      "line 13, after 1 atom lines"},
        SectionCutRow{kG90, "InChargesBlock", kG90File, " Total atomic charges", 1,
                      "the \"Total atomic charges\" block that starts on line 25, "
                      "at atom 1 of 4"},
        SectionCutRow{kG90, "InFrequencyHeader", kG90File, "0Harmonic frequencies", 3,
                      "the file ends inside the header of the frequency section"},
        SectionCutRow{kG90, "BeforeIrIntensityRow", kG90File, "Frequencies ---", 2,
                      "the frequency block of modes 1..5 (IR intensity row)"},
        SectionCutRow{kG90, "BeforeCoordinateCaption", kG90File, "Depolarizations ---", 0,
                      "the frequency block of modes 1..5 (caption of the coordinate "
                      "rows)"},
        SectionCutRow{kG90, "BeforeSecondBlock", kG90File, "   3     4     8", 1,
                      "before the block that starts at mode 6"},
        // Gaussian 94
        SectionCutRow{kG94, "InOrientationBlock", kG94File, "Standard orientation:", 2,
                      ":40:1: the file ends inside the orientation block that starts "
                      "on line 37"},
        SectionCutRow{kG94, "InChargesBlock", kG94File, " Total atomic charges", 3,
                      "the file ends inside the \"Total atomic charges\" block that "
                      "starts on line 51, at atom 3 of 4"},
        SectionCutRow{kG94, "InFrequencyHeader", kG94File, " Harmonic frequencies", 2,
                      "the file ends inside the header of the frequency section"},
        SectionCutRow{kG94, "BeforeReducedMasses", kG94File, "Frequencies ---", 0,
                      "the file ends inside the frequency block of modes 1..5 (reduced "
                      "masses and force constants)"},
        SectionCutRow{kG94, "BeforeDepolarisationRow", kG94File, "Raman Activities", 0,
                      "the frequency block of modes 1..5 (depolarisation row)"},
        SectionCutRow{kG94, "InCoordinateRows", kG94File, "   1     3     1", 0,
                      "the frequency block of modes 1..5, at coordinate row 8 of 12"},
        SectionCutRow{kG94, "BeforeSecondBlock", kG94File, "   3     4     8", 0,
                      "before the block that starts at mode 6"},
        SectionCutRow{kG94, "InCoordinateRowsOfSecondBlock", kG94File,
                      "   3     3     1         0.00000", 0,
                      "the frequency block of modes 6..6, at coordinate "
                      "row 10 of 12"},
        // Gaussian 98
        SectionCutRow{kG98, "InInputOrientation", kG98File, "Input orientation:", 3,
                      "the file ends inside the orientation block that starts on line 36"},
        SectionCutRow{kG98, "InStandardOrientation", kG98File, "Standard orientation:", 6,
                      "after 2 atom lines and before its closing rule"},
        SectionCutRow{kG98, "BeforeFrequencySection", kG98File, "Framework group", 0,
                      "the file ends without a frequency section"},
        SectionCutRow{kG98, "BeforeDisplacementHeader", kG98File, " Harmonic frequencies", 0,
                      "the file ends inside the frequency block of modes 1..3, before its "
                      "displacement header"},
        SectionCutRow{kG98, "AfterDipoleStrengths", kG98File, " Dip. str.", 0,
                      "the file ends inside the frequency block of modes 1..3"},
        SectionCutRow{kG98, "InDisplacementRows", kG98File, "   2   8    -0.03", 0,
                      "the file ends inside the frequency block of modes 1..3, at the "
                      "displacement row of atom 3 of 4"},
        SectionCutRow{kG98, "InSecondBlock", kG98File, "   4   1     0.64", 0,
                      "the file ends inside the frequency block of modes 4..6"},
        // Short g94
        SectionCutRow{kShort, "InOrientationBlock", kShortFile, "Z-Matrix orientation:", 5,
                      "the file ends inside the orientation block that starts on "
                      "line 26, after 1 atom lines"},
        SectionCutRow{kShort, "BeforeFrequencySection", kShortFile, " Sum of Mulliken", 0,
                      "the file ends without a frequency section"},
        SectionCutRow{kShort, "InFrequencyHeader", kShortFile, " Harmonic frequencies", 1,
                      "the file ends inside the header of the frequency section"},
        SectionCutRow{kShort, "BeforeModeNumbers", kShortFile, " Harmonic frequencies", 3,
                      "block that starts at mode 1 (mode numbers and symmetries)"},
        SectionCutRow{kShort, "BeforeReducedMasses", kShortFile, " Frequencies --", 1,
                      "the frequency block of modes 1..3 (reduced masses and force "
                      "constants)"},
        SectionCutRow{kShort, "BeforeRamanRow", kShortFile, " IR Inten", 0,
                      "the frequency block of modes 1..3 (Raman activity row)"},
        SectionCutRow{kShort, "BeforeDisplacementRows", kShortFile, " Depolar", 0,
                      "the frequency block of modes 1..3, before its displacement rows"},
        SectionCutRow{kShort, "InDisplacementRows", kShortFile, "   2   1", 0,
                      "the frequency block of modes 1..3, at the displacement row of atom 3 "
                      "of 4"},
        SectionCutRow{kShort, "BeforeSecondBlock", kShortFile, "   4   8", 0,
                      "block that starts at mode 4 (mode numbers and symmetries)"}),
    test::FormatRowName());

// ---- A garbage line in each block ------------------------------------------------------------

struct GarbageRow {
  // One garbage line put into a fixture, and what loading it must report.
  InputFormatId format;
  const char* name;
  const char* file;
  // The garbage line is inserted just before the line that holds this text.
  const char* before;  // the garbage line goes in front of this text
  const char* phrase;  // part of the message; nullptr: the line is passed over, the load unchanged
};

void PrintTo(const GarbageRow& r, std::ostream* os) {
  *os << FormatOf(r.format).caption << ", " << r.file << " with garbage before \"" << r.before
      << "\"";
}

class GaussianOldGarbage : public testing::TestWithParam<GarbageRow> {};

// ExpectGarbage takes a list of (before, phrase) pairs. Each row supplies a single pair, so each
// instance tests one place.
TEST_P(GaussianOldGarbage, GarbageLinesInEachBlock) {
  const GarbageRow& c = GetParam();
  // A null phrase means the garbage line is passed over and the load must come out as it does
  // without the line.
  test::ExpectGarbage(ReadFile(DataFile(c.file)), {{c.before, c.phrase}}, c.format);
}

// The null rows mark places where the reader reads nothing: after the charges, before "SCF Done",
// the Gaussian 98 and short g94 charge blocks, the header lines before the first frequency block,
// and unknown labels. The other rows name the first value the garbage stands in front of, such as
// coordinate 10 of mode 1.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, GaussianOldGarbage,
    testing::Values(
        // Gaussian 90
        GarbageRow{kG90, "InOrientationBlock", kG90File, "    2          1        0.924720",
                   ":19: expected an atom line (2 integers, then x y z)"},
        GarbageRow{kG90, "InChargesBlock", kG90File, "  4  O   -0.480599",
                   ":30:8: expected a number for the charge of atom 4, found \"e\""},
        GarbageRow{kG90, "AfterChargesBlock", kG90File, " Sum of Mulliken", nullptr},
        // The line passed over after "Initial convergence".
        GarbageRow{kG90, "BeforeScfDone", kG90File, " SCF Done", nullptr},
        GarbageRow{kG90, "BeforeFrequencyRow", kG90File, "       Frequencies --- 1279.9047",
                   "expected a number for the frequency of mode 1"},
        GarbageRow{kG90, "InCoordinateRows", kG90File, "   1     4     8",
                   "expected a number for coordinate 10 of mode 1"},
        // Gaussian 94
        GarbageRow{kG94, "InZMatrixOrientation", kG94File, "    2          8        0.000000",
                   "expected an atom line (2 integers, then x y z)"},
        GarbageRow{kG94, "InStandardOrientation", kG94File, "    4          8        0.000199",
                   ":45: expected an atom line"},
        GarbageRow{kG94, "InChargesBlock", kG94File, "  2  H    0.193451",
                   ":54:8: expected a number for the charge of atom 2, found \"e\""},
        // The line passed over after the charges.
        GarbageRow{kG94, "AfterChargesBlock", kG94File, " Sum of Mulliken", nullptr},
        GarbageRow{kG94, "BeforeSymmetryRow", kG94File, "                              B1",
                   "expected a number for the frequency of mode 1"},
        GarbageRow{kG94, "BeforeIrIntensityRow", kG94File, "    IR Intensities ---   11.0336",
                   "expected a number for the IR intensity of mode 1"},
        GarbageRow{kG94, "InCoordinateRows", kG94File, "   2     2     1",
                   "expected a number for coordinate 5 of mode 1"},
        GarbageRow{kG94, "InCoordinateRowsOfSecondBlock", kG94File,
                   "   2     3     1        -0.34854",
                   "expected a number for coordinate 8 of mode 6"},
        // Gaussian 98
        GarbageRow{kG98, "InInputOrientation", kG98File,
                   "    3          1             0        0.839000",
                   "expected an atom line (3 integers, then x y z)"},
        GarbageRow{kG98, "InStandardOrientation", kG98File,
                   "    3          1             0        0.779546", ":56: expected an atom line"},
        // The charges are not read.
        GarbageRow{kG98, "InChargesBlock", kG98File, "  2  O   -0.386452", nullptr},
        // Header lines before the first block.
        GarbageRow{kG98, "InFrequencyHeader", kG98File, " Raman scattering activities", nullptr},
        // Unknown labels are passed over.
        GarbageRow{kG98, "BeforeDipoleStrengthRow", kG98File, " Dip. str.   --  1682.9422",
                   nullptr},
        GarbageRow{kG98, "InDisplacementRows", kG98File, "   3   1    -0.64   0.18",
                   "expected an integer for the atom number, found \"garbage\""},
        GarbageRow{kG98, "InDisplacementRowsOfSecondBlock", kG98File,
                   "   1   8    -0.05   0.01   0.03",
                   "expected an integer for the atom number, found \"garbage\""},
        // Short g94
        GarbageRow{kShort, "InZMatrixOrientation", kShortFile, "    2          8        0.000000",
                   "expected an atom line (2 integers, then x y z)"},
        GarbageRow{kShort, "InStandardOrientation", kShortFile, "    3          1       -0.927506",
                   "expected an atom line"},
        // The charges are not read.
        GarbageRow{kShort, "InChargesBlock", kShortFile, "  2  H    0.193451", nullptr},
        // Text before the displacement rows.
        GarbageRow{kShort, "BeforeDisplacementCaption", kShortFile, " Atom AN      X", nullptr},
        GarbageRow{kShort, "InFrequencyHeader", kShortFile, " Raman scattering activities",
                   "expected a number for the frequency of mode 1"},
        GarbageRow{kShort, "InDisplacementRows", kShortFile, "   3   1    -0.00  -0.00   0.70",
                   "expected an integer for the atom number, found \"garbage\""}),
    test::FormatRowName());

// ---- An unknown element ----------------------------------------------------------------------

struct UnknownElementRow {
  // One atom of a fixture's kept orientation block, swapped for bromine and then for a ghost atom.
  InputFormatId format;
  const char* name;
  const char* file;
  // Replaced swaps this text in the file, so it must pick out the intended line of the orientation
  // block the reader keeps, not an earlier one.
  const char* atomLine;  // the start of an atom line of the orientation block kept
  const char* bromine;   // the same with atomic number 35
  // The atom's 1-based index in the model.
  int atom;
};

void PrintTo(const UnknownElementRow& r, std::ostream* os) {
  *os << FormatOf(r.format).caption << ", atom " << r.atom << " of " << r.file << " as bromine";
}

class GaussianOldUnknownElement : public testing::TestWithParam<UnknownElementRow> {};

// Bromine has no short type code but stays bromine: its symbol, atomic number, mass and bond
// radius. Atomic number 0 (a ghost atom) is no element: reported and labelled X.
TEST_P(GaussianOldUnknownElement, ElementWithoutCodeKeepsItselfAndAGhostIsReported) {
  // Two loads of the same fixture: one with atomic number 35, one with 0.
  const UnknownElementRow& c = GetParam();
  const std::string text = ReadFile(DataFile(c.file));
  Loaded l;
  // Bromine must load with no message.
  LoadText(l, Replaced(text, c.atomLine, c.bromine), c.format);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_TRUE(l.user.messages.empty());
  EXPECT_EQ(l.model.AtomSymbol[c.atom], "Br");
  // AtomType is 0 for bromine, yet the symbol, atomic number and mass remain those of bromine.
  EXPECT_EQ(l.model.AtomType[c.atom], 0);
  EXPECT_EQ(l.model.AtomicNumber[c.atom], 35);
  // The mass must be within 0.01 of 79.904.
  EXPECT_NEAR(AtomMassOf(l.model, c.atom), 79.904, 0.01);

  std::string ghost = c.bromine;
  // Replaces the first "35", the atomic-number field, with " 0" of the same width, so the columns
  // keep their places. For example, "    3         35       -0.927506" becomes "    3          0
  // -0.927506".
  ghost.replace(ghost.find("35"), 2, " 0");
  Loaded g;
  LoadText(g, Replaced(text, c.atomLine, ghost), c.format);
  ASSERT_TRUE(g.outcome.loaded);
  // Exactly one message, naming the atom's index and the number 0. For the Gaussian 90 row it
  // reads "unknown atom 3 0".
  EXPECT_EQ(g.user.messages,
            std::vector<std::string>{"unknown atom " + std::to_string(c.atom) + " 0"});
  // The symbol of a ghost atom has two characters: X and a space.
  EXPECT_EQ(g.model.AtomSymbol[c.atom], "X ");
  EXPECT_EQ(g.model.AtomType[c.atom], 0);
  EXPECT_EQ(g.model.AtomicNumber[c.atom], 0);
}

// The Gaussian 98 atom line has three integers before x, where the others have two. The short g94
// row matches only the start of water's second atom line.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, GaussianOldUnknownElement,
    testing::Values(UnknownElementRow{kG90, "Formaldehyde", kG90File,
                                      "    3          1       -0.927506",
                                      "    3         35       -0.927506", 3},
                    UnknownElementRow{kG94, "Formaldehyde", kG94File,
                                      "    3          1       -0.927506",
                                      "    3         35       -0.927506", 3},
                    // Atom 3 of the standard orientation.
                    UnknownElementRow{kG98, "H2o2Vcd", kG98File,
                                      "    3          1             0        0.779546",
                                      "    3         35             0        0.779546", 3},
                    UnknownElementRow{kShort, "Water", "short_g94/water.out",
                                      "    2          1    ", "    2         35    ", 2}),
    test::FormatRowName());

// ---- The layouts of the others ---------------------------------------------------------------

enum class Where { kData, kExamples, kCorpus };

// A file in another layout, with the part of the refusal it must produce when read as this format.
struct OtherLayoutRow {
  InputFormatId format;
  const char* name;
  // Selects the folder in which file is looked up.
  Where where;  // tests/data, examples/ or the corpus of real outputs
  const char* file;
  const char* phrase;
};

void PrintTo(const OtherLayoutRow& r, std::ostream* os) {
  *os << FormatOf(r.format).caption << " refuses " << r.file;
}

class GaussianOldOtherLayout : public testing::TestWithParam<OtherLayoutRow> {};

// Corpus rows are skipped, and the other rows still run, when the corpus folder is absent.
TEST_P(GaussianOldOtherLayout, OtherLayoutsAreRefused) {
  const OtherLayoutRow& c = GetParam();
  std::string path;
  // The path is resolved from where, relative to tests/data, the source folder, or the corpus.
  switch (c.where) {
    case Where::kData:
      path = DataFile(c.file);
      break;
    case Where::kExamples:
      path = test::SourceDir() + "/examples/" + c.file;
      break;
    // The braces give dir a scope of its own inside this case.
    case Where::kCorpus: {
      const std::string dir = test::CorpusDir();
      if (dir.empty()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
      path = dir + "/" + c.file;
      break;
    }
  }
  // Only part of the message is checked: the phrase must occur in it.
  const std::string msg = Refusal(path, c.format);
  EXPECT_NE(msg.find(c.phrase), std::string::npos) << path << ": " << msg;
}

// Short aliases for the rows below.
constexpr auto kData = Where::kData;
constexpr auto kExamples = Where::kExamples;
constexpr auto kCorpus = Where::kCorpus;

// Each format is fed files written in the other layouts. Gaussian 90 never finds its frequency
// section in any of them. The other three mostly stop for lack of an orientation block in the
// columns they look at (20..39 or 26..45), while short g94 fails on the first frequency value of
// the Gaussian 90 and 94 files, and Gaussian 94 on the frequency of mode 4 of the short g94 file.
INSTANTIATE_TEST_SUITE_P(
    Files, GaussianOldOtherLayout,
    testing::Values(
        // Gaussian 90
        OtherLayoutRow{kG90, "Gaussian98Vcd", kData, "gaussian98/h2o2_vcd.out",
                       "without a frequency section"},
        OtherLayoutRow{kG90, "Gaussian09Log", kData, "gaussian98/bad/gaussian09_log.out",
                       "without a frequency section"},
        OtherLayoutRow{kG90, "Gaussian94", kData, "gaussian94/formaldehyde.out",
                       "without a frequency section"},
        OtherLayoutRow{kG90, "ShortG94", kData, "short_g94/water.out",
                       "without a frequency section"},
        OtherLayoutRow{kG90, "SMatrix", kExamples, "chfclbrf.inp", "without a frequency section"},
        OtherLayoutRow{kG90, "CorpusG09Raman", kCorpus, "g09_dvb_raman.out",
                       "the file ends without a frequency section"},
        OtherLayoutRow{kG90, "CorpusG03Ir", kCorpus, "g03_dvb_ir.out",
                       "the file ends without a frequency section"},
        OtherLayoutRow{kG90, "CorpusXtbG98Format", kCorpus, "xtb661_g98format_dvb.out",
                       "the file ends without a frequency section"},
        // Gaussian 94
        OtherLayoutRow{kG94, "Gaussian98Vcd", kData, "gaussian98/h2o2_vcd.out",
                       "found the frequency section without an orientation "
                       "block before it (no line with \"Standard "
                       "orientation\" in columns 20..39)"},
        // Its frequency header follows "SCF Done" directly and is passed over.
        OtherLayoutRow{kG94, "Gaussian09Log", kData, "gaussian98/bad/gaussian09_log.out",
                       "without an orientation block"},
        OtherLayoutRow{kG94, "ShortG94", kData, "short_g94/formaldehyde.out",
                       "expected a number for the frequency of mode 4"},
        OtherLayoutRow{kG94, "SMatrix", kExamples, "chfclbrf.inp",
                       "the file ends without a frequency section"},
        OtherLayoutRow{kG94, "CorpusG09Raman", kCorpus, "g09_dvb_raman.out",
                       "without an orientation block before it"},
        OtherLayoutRow{kG94, "CorpusG16HpModes", kCorpus, "g16_dvb_ir_hpmodes.out",
                       "without an orientation block before it"},
        OtherLayoutRow{kG94, "CorpusXtbG98Format", kCorpus, "xtb661_g98format_dvb.out",
                       "without an orientation block before it"},
        // Gaussian 98
        OtherLayoutRow{kG98, "Gaussian94", kData, "gaussian94/formaldehyde.out",
                       "without an orientation block before it (no line "
                       "with \"Standard orientation\" in columns 26..45)"},
        OtherLayoutRow{kG98, "ShortG94", kData, "short_g94/water.out",
                       "without an orientation block before it"},
        OtherLayoutRow{kG98, "Gaussian90", kData, "gaussian90/formaldehyde.out",
                       "without an orientation block before it"},
        OtherLayoutRow{kG98, "SMatrix", kExamples, "chfclbrf.inp",
                       "the file ends without a frequency section"},
        OtherLayoutRow{kG98, "CorpusG09Raman", kCorpus, "g09_dvb_raman.out",
                       "before its displacement header"},
        // Short g94
        OtherLayoutRow{kShort, "Gaussian98Vcd", kData, "gaussian98/h2o2_vcd.out",
                       "found the frequency section without an orientation "
                       "block before it (no line with \"Standard "
                       "orientation\" in columns 20..39)"},
        OtherLayoutRow{kShort, "Gaussian09Log", kData, "gaussian98/bad/gaussian09_log.out",
                       "without an orientation block before it"},
        OtherLayoutRow{kShort, "Gaussian90", kData, "gaussian90/formaldehyde.out",
                       "expected a number for the frequency of mode 1"},
        OtherLayoutRow{kShort, "Gaussian94", kData, "gaussian94/formaldehyde.out",
                       "expected a number for the frequency of mode 1"},
        OtherLayoutRow{kShort, "SMatrix", kExamples, "chfclbrf.inp",
                       "the file ends without a frequency section"},
        OtherLayoutRow{kShort, "CorpusG09Raman", kCorpus, "g09_dvb_raman.out",
                       "without an orientation block before it"},
        OtherLayoutRow{kShort, "CorpusXtbG98Format", kCorpus, "xtb661_g98format_dvb.out",
                       "without an orientation block before it"}),
    test::FormatRowName());

}  // namespace
}  // namespace nmv
