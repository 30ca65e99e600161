// What the ORCA and Molden readers share: one table of malformed files over the two formats, each
// refused with its phrase while the molecule loaded before stays as it was.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/readers/reader_test_support.h"

namespace nmv {
namespace {

using test::DataFile;
using test::ReadFile;
using test::Replaced;

constexpr auto kOrca = InputFormatId::Orca;
constexpr auto kMolden = InputFormatId::Molden;

// Each row either names a broken fixture in file or turns the format's good file into a broken one
// with edit. Every row below sets exactly one of the two.
struct MalformedRow {
  InputFormatId format;
  const char* name;
  const char* file;                              // a broken fixture of tests/data, or nullptr
  std::string (*edit)(const std::string& good);  // the format's good file made malformed
  const char* phrase;                            // part of the message
};

// Lets gtest print a failing parameter as its format's caption followed by its fixture, or by the
// words for an edited file.
void PrintTo(const MalformedRow& r, std::ostream* os) {
  *os << FormatOf(r.format).caption << ", " << (r.file ? r.file : "an edited good file");
}

// The file loaded before each malformed one, and the good file the edited rows start from.
struct GoodFiles {
  // This file is loaded first, so each refusal can be checked to leave its model in place.
  const char* previous;
  const char* good;
};

// ORCA's edited rows start from a different output than the one loaded before them, while Molden
// uses one file for both roles.
GoodFiles GoodFilesOf(InputFormatId format) {
  if (format == kOrca) return {"orca/water_orca42.out", "orca/water_orca50.out"};
  return {"molden/water.molden", "molden/water.molden"};
}

class OrcaMoldenMalformed : public testing::TestWithParam<MalformedRow> {};

// The loader is a template argument, so each format takes its own branch below. The 3 passed there
// is the atom count of the previously loaded water.
TEST_P(OrcaMoldenMalformed, RefusesBrokenFilesAndKeepsThePreviousModel) {
  // Either the fixture's path or the edited text is filled in, and RefusalCase's other string
  // stays empty.
  const MalformedRow& r = GetParam();
  const GoodFiles files = GoodFilesOf(r.format);
  test::RefusalCase c{r.name, "", "", r.phrase};
  if (r.file)
    c.path = DataFile(r.file);
  else
    c.text = r.edit(ReadFile(DataFile(files.good)));
  // Both good files hold water, of 3 atoms.
  if (r.format == kOrca)
    test::ExpectRefusalsKeepThePreviousModel<test::PipelineLoader<kOrca>>(DataFile(files.previous),
                                                                          3, {c});
  else
    test::ExpectRefusalsKeepThePreviousModel<test::PipelineLoader<kMolden>>(
        DataFile(files.previous), 3, {c});
}

// Each row becomes one test, named by FormatRowName.
INSTANTIATE_TEST_SUITE_P(
    Files, OrcaMoldenMalformed,
    testing::Values(
        // ORCA
        MalformedRow{kOrca, "NoFrequencies", "orca/bad/no_frequencies.out", nullptr,
                     "computed no frequencies"},
        MalformedRow{kOrca, "SingleAtom", "orca/bad/single_atom.out", nullptr, "single atom"},
        MalformedRow{kOrca, "SymbolNoElement", "orca/bad/symbol_no_element.out", nullptr,
                     "\"Hx\", which is no element"},
        MalformedRow{kOrca, "ModesBlockCutShort", "orca/bad/modes_block_cut_short.out", nullptr,
                     "expected row 8 of the \"NORMAL MODES\""},
        MalformedRow{kOrca, "FrequencyCountDisagrees", "orca/bad/frequency_count_disagrees.out",
                     nullptr, "has 8 rows, but the geometry"},
        MalformedRow{kOrca, "ExtraFrequencyRow", nullptr,
                     [](const std::string& good) {
                       // Adds a row 9 after row 8. Rows 0 to 8 already cover 3N = 9 for water, so
                       // the list runs one row too long.
                       return Replaced(good, "    8:      3912.78 cm**-1\n",
                                       "    8:      3912.78 cm**-1\n    9:      4000.00 cm**-1\n");
                     },
                     "goes on past the 3N = 9 rows"},
        MalformedRow{kOrca, "ColumnOutOfOrder", nullptr,
                     [](const std::string& good) {
                       // Swaps the header numbers of two columns, so the block names 8 where 7 is
                       // due.
                       return Replaced(good, "                   6          7          8",
                                       "                   6          8          7");
                     },
                     "expected column 7"},
        MalformedRow{kOrca, "ShortModesRow", nullptr,
                     [](const std::string& good) {
                       // Row 4 loses its last value, the one of column 8.
                       return Replaced(good, "      4    -0.427043   0.583021   0.554216",
                                       "      4    -0.427043   0.583021");
                     },
                     "expected a number for column 8 of row 4"},
        MalformedRow{kOrca, "IrRowOfTheWrongLayout", nullptr,
                     [](const std::string& good) {
                       // Three values of the IR row collapse into one, so the row lacks the
                       // columns its layout expects.
                       return Replaced(good, "13.686202    68.43  0.068431", "68.43");
                     },
                     "column 7 of row 6"},
        MalformedRow{kOrca, "NoNormalModes", nullptr,
                     [](const std::string& good) {
                       // Cuts the file just before the rule above the NORMAL MODES heading.
                       return good.substr(0, good.find("------------\nNORMAL MODES"));
                     },
                     "no \"NORMAL MODES\" section"},
        MalformedRow{kOrca, "CutInsideTheModes", nullptr,
                     [](const std::string& good) {
                       // Ends the file before row 5 of the modes block.
                       return good.substr(0, good.find("      5     0.543817"));
                     },
                     "the file ends inside the \"NORMAL MODES\""},
        MalformedRow{kOrca, "FrequenciesBeforeAGeometry", nullptr,
                     [](const std::string& good) {
                       // Keeps the text from the rule above VIBRATIONAL on, which drops every
                       // geometry before it.
                       return good.substr(good.find("-----------------------\nVIBRATIONAL"));
                     },
                     "before any"},
        MalformedRow{kOrca, "GaussianOutput", "gaussian03/bad/empty.log", nullptr,
                     "computed no frequencies"},
        // A cut table: the file says how many rows there should be.
        MalformedRow{kOrca, "CutInsideTheIrTable", "orca/bad/cut_in_ir_table.out", nullptr,
                     "cut_in_ir_table.out:70:"},
        MalformedRow{kOrca, "CutInsideTheIrTableSaysSo", "orca/bad/cut_in_ir_table.out", nullptr,
                     "the file ends inside the \"IR SPECTRUM\" table of line 63, after row 7 of "
                     "the rows up to 8"},
        MalformedRow{kOrca, "CutInsideTheRamanTable", "orca/bad/cut_in_raman_table.out", nullptr,
                     "the file ends inside the \"RAMAN SPECTRUM\" table of line 77, after row 6"},
        MalformedRow{kOrca, "ZeroFrequencies", "orca/bad/zero_frequencies.out", nullptr,
                     "zero_frequencies.out:16: all 9 frequencies are zero"},
        MalformedRow{kOrca, "SingleAtomWithAnIrTable", "orca/bad/single_atom_ir_table.out", nullptr,
                     "single_atom_ir_table.out:14: the vibrational analysis belongs to a "
                     "single atom (the geometry of line 9), which has no vibrations"},
        // Molden
        MalformedRow{kMolden, "NoModes", "molden/bad/no_fr_norm_coord.molden", nullptr,
                     "no [FR-NORM-COORD] section"},
        MalformedRow{kMolden, "VibrationCutShort", "molden/bad/vibration_cut_short.molden", nullptr,
                     "vibration 2 holds 6 numbers, but the 3 atoms"},
        MalformedRow{kMolden, "SymbolNoElement", "molden/bad/symbol_no_element.molden", nullptr,
                     "\"Q\", which is no element"},
        MalformedRow{kMolden, "IntCountDisagrees", "molden/bad/int_count_disagrees.molden", nullptr,
                     "[INT] has 2 rows, but [FREQ]"},
        MalformedRow{kMolden, "FreqCountDisagrees", "molden/bad/freq_count_disagrees.molden",
                     nullptr, "[FR-NORM-COORD] has 3 vibrations, but [FREQ]"},
        MalformedRow{kMolden, "NoGeometry", nullptr,
                     [](const std::string& good) {
                       // Removes everything from [FR-COORD] up to [FR-NORM-COORD], leaving no
                       // geometry.
                       return good.substr(0, good.find(" [FR-COORD]")) +
                              good.substr(good.find(" [FR-NORM"));
                     },
                     "no [FR-COORD] section"},
        MalformedRow{kMolden, "SecondFreqSection", nullptr,
                     [](const std::string& good) { return good + "[FREQ]\n 1.0\n"; },
                     "a second [FREQ] section"},
        MalformedRow{kMolden, "VibrationOutOfOrder", nullptr,
                     [](const std::string& good) {
                       // The second vibration is labelled 3, out of sequence.
                       return Replaced(good, "vibration      2", "vibration      3");
                     },
                     "expected vibration 2"},
        MalformedRow{kMolden, "AtomicNumber95", nullptr,
                     [](const std::string& good) { return Replaced(good, "\n O ", "\n 95 "); },
                     "atomic number 95"},
        MalformedRow{
            kMolden, "TextAmongTheDisplacements", nullptr,
            [](const std::string& good) { return Replaced(good, "  -0.427043", "  -0.42x043"); },
            "\"-0.42x043\""},
        MalformedRow{
            kMolden, "FortranExponent", nullptr,
            [](const std::string& good) { return Replaced(good, "1625.120000", "0.162512D+04"); },
            "\"0.162512D+04\""},
        MalformedRow{kMolden, "AllModesZero", nullptr,
                     [](const std::string& good) {
                       // Sets each of the three frequencies to 0.0.
                       return Replaced(
                           Replaced(Replaced(good, "1625.120000", "0.0"), "3801.450000", "0.0"),
                           "3912.780000", "0.0");
                     },
                     "all 3 frequencies of [FREQ] are zero"},
        MalformedRow{kMolden, "SingleAtom", "molden/bad/single_atom.molden", nullptr,
                     "single_atom.molden:4: [FR-COORD] lists a single atom, which has no "
                     "vibrations"},
        MalformedRow{kMolden, "Empty", nullptr, [](const std::string&) { return std::string(); },
                     "no [FR-NORM-COORD] section"}),
    test::FormatRowName());

}  // namespace
}  // namespace nmv
