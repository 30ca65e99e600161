// Real Gaussian 03, 09 and 16 outputs of the corpus against a plain scan of the same files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "load/load_pipeline.h"
#include "tests/readers/reader_test_support.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

using test::ReadFile;
using test::SplitLines;
using test::StartsWith;
using test::TempDir;

// ---- A plain scan, independent of the reader ------------------------------------------------

std::vector<double> numbersIn(const std::string& s) {
  // Splits the text on whitespace and converts each token with strtod, so a token that is not a
  // number (a label, "--" or an element symbol) still adds an entry, as 0. For example " 1  6  0
  // 0.1 -0.2 0.3" gives {1, 6, 0, 0.1, -0.2, 0.3}. Callers therefore cut labels off with substr
  // before counting the values.
  std::vector<double> out;
  std::istringstream in(s);
  std::string tok;
  while (in >> tok) out.push_back(std::strtod(tok.c_str(), nullptr));
  return out;
}

// Drops only leading spaces, not tabs. A line of nothing but spaces comes back empty, so it can
// never match a header prefix.
std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

// What scanFile reads straight from the text, for comparison with the reader's model. The vectors
// here are indexed from 0, while the model's arrays start at 1.
struct Scan {
  std::vector<int> z;                       // [atom]
  std::vector<std::vector<double>> xyz;     // [atom][axis]
  std::vector<double> freq;                 // [mode]
  std::vector<std::vector<double>> disp;    // [mode][3 * atom + axis]
  // Only the selection columns whose key appears in the file get an entry, so the sorted map keys
  // are exactly the columns the file prints.
  std::map<int, std::vector<double>> rows;  // selection column -> [mode]
  // The high-precision table of freq=hpmodes, when the file has one.
  std::vector<double> hpFreq;
  std::vector<std::vector<double>> hpDisp;
};

// Geometry: the last orientation block before the frequency section. Modes: the rows that
// start with " Frequencies --" and the blocks after each "Atom  AN" / "Atom AN" header.
Scan scanFile(const std::string& path, const TspectraformState& spectra) {
  Scan s;
  const std::vector<std::string> lines = SplitLines(ReadFile(path));
  // Index of the first line that has "Harmonic frequencies (cm" at column 1, after one leading
  // character. If no line matches, this is lines.size(): the orientation search then covers the
  // whole file and the mode loop never runs.
  size_t harmonic = 0;
  while (harmonic < lines.size() && lines[harmonic].find("Harmonic frequencies (cm") != 1)
    ++harmonic;
  size_t orient = 0;
  for (size_t i = 0; i < harmonic; ++i)
    if (lines[i].find("Standard orientation:") != std::string::npos ||
        lines[i].find("Input orientation:") != std::string::npos ||
        lines[i].find("Z-Matrix orientation:") != std::string::npos)
      orient = i;
  // Skips the header line and the four lines after it, then reads atom lines until the closing
  // rule that starts with " ---".
  for (size_t i = orient + 5; i < harmonic && !StartsWith(lines[i], " ---"); ++i) {
    const std::vector<double> v = numbersIn(lines[i]);
    // In an atom line, value 1 is the atomic number and values 3 to 5 are x, y and z. v.at throws
    // on a short line, and that stops the test.
    s.z.push_back(static_cast<int>(v.at(1)));
    s.xyz.push_back({v.at(3), v.at(4), v.at(5)});
  }
  const size_t n = s.z.size();
  // The mode count of the most recent frequency row. The next displacement block is sized from it,
  // and the plain and high-precision rows both overwrite it, so each table uses the count of its
  // own row.
  size_t blockModes = 0;
  for (size_t i = harmonic; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (StartsWith(l, " Frequencies --")) {
      // Cuts the 15 characters of " Frequencies --" so that only the values are counted.
      const std::vector<double> v = numbersIn(l.substr(15));
      s.freq.insert(s.freq.end(), v.begin(), v.end());
      blockModes = v.size();
    }
    // A selection key must start at column 1. Checking l.size() > key.size() first keeps compare
    // inside the line. Values are appended block after block, so a row that is printed in every
    // block ends with one value per mode.
    for (int c = 1; c <= 9; ++c) {
      const std::string& key = spectra.Edit[c];
      if (!key.empty() && l.size() > key.size() && l.compare(1, key.size(), key) == 0) {
        const std::vector<double> v = numbersIn(l.substr(1 + key.size()));
        s.rows[c].insert(s.rows[c].end(), v.begin(), v.end());
      }
    }
    // Each of the n lines after this header holds an atom number, an atomic number, then x, y and
    // z for every mode of the block.
    if (StartsWith(trimmed(l), "Atom  AN") || StartsWith(trimmed(l), "Atom AN")) {
      const size_t first = s.disp.size();
      // Appends blockModes rows of 3n zeros. The loop below fills them.
      s.disp.resize(first + blockModes, std::vector<double>(3 * n));
      for (size_t a = 0; a < n; ++a) {
        const std::vector<double> v = numbersIn(lines.at(i + 1 + a));
        // The line number is reported 1-based. With 3 modes, a row must hold 2 + 9 = 11 numbers.
        EXPECT_EQ(v.size(), 2 + 3 * blockModes) << path << " line " << i + 2 + a;
        // Mode k's axis c is found at 2 + 3k + c. For example, with 3 modes, the y of mode 2 (k =
        // 1, c = 1) is v[6].
        for (size_t k = 0; k < blockModes; ++k)
          for (size_t c = 0; c < 3; ++c) s.disp[first + k][3 * a + c] = v.at(2 + 3 * k + c);
      }
    }
    // The freq=hpmodes row has seven leading spaces and three dashes. substr(22) cuts that whole
    // label.
    if (StartsWith(l, "       Frequencies ---")) {
      const std::vector<double> v = numbersIn(l.substr(22));
      s.hpFreq.insert(s.hpFreq.end(), v.begin(), v.end());
      blockModes = v.size();
    }
    // The high-precision block has 3n rows, each holding an axis number, an atom number and an
    // element field, then one value per mode. Because the axis and atom are read from the row
    // itself, the order of the rows does not matter.
    if (StartsWith(l, " Coord Atom Element:")) {
      const size_t first = s.hpDisp.size();
      s.hpDisp.resize(first + blockModes, std::vector<double>(3 * n));
      for (size_t r = 0; r < 3 * n; ++r) {
        const std::vector<double> v = numbersIn(lines.at(i + 1 + r));
        // Both numbers are 1-based in the file. A 0 here would wrap around as size_t, and the
        // index would then go out of range.
        const size_t axis = static_cast<size_t>(v.at(0)) - 1;
        const size_t atom = static_cast<size_t>(v.at(1)) - 1;
        for (size_t k = 0; k < blockModes; ++k) s.hpDisp[first + k][3 * atom + axis] = v.at(3 + k);
      }
    }
  }
  return s;
}

// ---- The corpus files -------------------------------------------------------------------------

struct CorpusFile {
  // A file name inside the corpus folder.
  const char* name;
  InputFormatId format;
  // Only the Edit strings set here replace the defaults of TspectraformState, and they are set
  // before scanning. The scan and the reader therefore look for the same keys.
  std::map<int, std::string> selection;  // strings that differ from the defaults
  std::vector<int> carried;              // the columns whose rows the file prints
};

// carried must be listed in ascending order, because the test compares it with the keys of a
// std::map.
std::vector<CorpusFile> corpusFiles() {
  return {
      {"g03_dvb_ir.out", InputFormatId::Gaussian03, {}, {9}},
      {"g09_dvb_raman.out", InputFormatId::Gaussian09, {{3, "Raman Activ --"}}, {3, 4, 5, 9}},
      {"g09_formaldehyde_roa.out",
       InputFormatId::Gaussian09,
       {{1, "RamAct Fr= 1--"},
        {2, " Dep-P Fr= 1--"},
        {4, "Alpha2 Fr= 1--"},
        {5, "Gamma2 Fr= 1--"},
        {6, "CID1   Fr= 1--"},
        {8, "RC180  Fr= 1--"}},
       {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"g09_formaldehyde_vcd.out",
       InputFormatId::Gaussian09,
       {{3, "Raman Activ --"}, {6, "E-M angle   --"}},
       {1, 2, 3, 4, 5, 6, 9}},
      {"g16_dvb_ir_hpmodes.out", InputFormatId::Gaussian09, {}, {9}},
  };
}

// The AtomType expected for each element of these files. Every atomic number other than 1, 6 and 8
// expects 0.
int shortCode(int z) {
  switch (z) {
    case 1:
      return 4;
    case 6:
      return 1;
    case 8:
      return 2;
    default:
      return 0;
  }
}

TEST(GaussianCorpus, EveryFileLoadsWithAllItsNumbers) {
  const std::string corpus = test::CorpusDir();
  // The corpus is optional. Without it the whole test is skipped rather than failed.
  if (corpus.empty()) GTEST_SKIP() << "corpus folder not present; real Gaussian files not tested";
  for (const CorpusFile& f : corpusFiles()) {
    const std::string path = corpus + "/" + f.name;
    SCOPED_TRACE(path);
    TspectraformState spectra;
    for (const auto& [c, text] : f.selection) spectra.Edit[c] = text;
    const Scan s = scanFile(path, spectra);
    const int n = static_cast<int>(s.z.size());
    const int modes = static_cast<int>(s.freq.size());
    ASSERT_GT(n, 2);
    // All of these molecules are nonlinear, so there are 3n - 6 modes: benzene-like dvb or
    // formaldehyde (n = 4) gives 6.
    EXPECT_EQ(modes, 3 * n - 6);  // none of these molecules is linear
    ASSERT_EQ(static_cast<int>(s.disp.size()), modes);
    std::vector<int> carried;
    for (const auto& row : s.rows) carried.push_back(row.first);
    // The columns found by the scan must equal the row's list exactly, so an extra or a missing
    // key in the selection fails the test here.
    EXPECT_EQ(carried, f.carried);

    MoleculeModel m;
    TForm2State form;
    form.CheckedFormat = f.format;
    CollectingDialog user;
    TempDir dir;
    LoadOptions options;
    options.outputDir = dir.path();
    // Output goes to a temporary folder. The file.tab it writes there is checked further down.
    const LoadOutcome outcome = LoadAndReport(path, m, form, spectra, user, options);
    ASSERT_TRUE(outcome.loaded);
    EXPECT_TRUE(user.messages.empty());
    ASSERT_EQ(m.AtomCount, n);
    ASSERT_EQ(m.ModeCount, modes);
    EXPECT_EQ(form.Label2, std::to_string(n) + " atoms");
    // The model arrays are 1-based, and Coords are relative to Centroid. Adding the centroid back
    // gives the file's coordinates within 1e-4.
    for (int i = 1; i <= n; ++i) {
      EXPECT_EQ(m.AtomType[i], shortCode(s.z[i - 1])) << "atom " << i;
      for (int a = 1; a <= 3; ++a)
        EXPECT_NEAR(m.Coords[i][a] + m.Centroid[a], s.xyz[i - 1][a - 1], 1e-4) << "atom " << i;
    }
    // The displacements of the high-precision table where the file has one (freq=hpmodes).
    const std::vector<std::vector<double>>& disp = s.hpDisp.empty() ? s.disp : s.hpDisp;
    // Where a high-precision table exists, its values are the expected ones. Both tables are sized
    // by their own frequency rows, so their mode counts must agree.
    ASSERT_EQ(disp.size(), s.disp.size());
    for (int k = 1; k <= modes; ++k) {
      // Exact equality: each value the reader stores must be the float of the number printed in
      // the file.
      ASSERT_EQ(m.Freq[k], static_cast<float>(s.freq[k - 1])) << "mode " << k;
      for (int r = 1; r <= 3 * n; ++r)
        ASSERT_EQ(m.CartDisp[r][k], static_cast<float>(disp[k - 1][r - 1]))
            << "mode " << k << " coordinate " << r;
    }
    // A column the file does not print must read 0 for every mode.
    for (int c = 1; c <= 9; ++c) {
      const auto row = s.rows.find(c);
      if (row != s.rows.end()) {
        EXPECT_EQ(static_cast<int>(row->second.size()), modes) << "column " << c;
      }
      for (int k = 1; k <= modes; ++k) {
        // Takes row->second[k - 1] only when the row exists. The size check above ensures that
        // index is within range.
        const float want = row == s.rows.end() ? 0.0f : static_cast<float>(row->second[k - 1]);
        ASSERT_EQ(m.SpectraCols[k][c], want) << "mode " << k << " column " << c;
      }
    }

    // file.tab: the caption of the chosen rows and one row per mode with the same numbers.
    const std::vector<std::string> table = SplitLines(ReadFile(dir.file("file.tab")));
    // The table has three lines before the first mode row (table[3] holds mode 1), one row per
    // mode, and one line after the last.
    ASSERT_EQ(static_cast<int>(table.size()), 3 + modes + 1);
    std::string caption = "  NM   Energy ";
    // Each selection string is cut to 12 characters, and the strings are joined by single spaces
    // with none after the ninth.
    for (int c = 1; c <= 9; ++c) caption += spectra.Edit[c].substr(0, 12) + (c < 9 ? " " : "");
    EXPECT_EQ(table[0], caption);
    for (int k = 1; k <= modes; ++k) {
      const std::vector<double> v = numbersIn(table[2 + k]);
      // Each row holds 11 numbers: the mode number, the energy, and the nine columns.
      ASSERT_EQ(v.size(), 11u) << table[2 + k];
      EXPECT_EQ(v[0], k);
      EXPECT_NEAR(v[1], s.freq[k - 1], 0.0006);
      for (int c = 1; c <= 9; ++c) {
        // The tolerance is relative to the value, so a column that is 0 in the model must print
        // exactly 0.
        const double want = m.SpectraCols[k][c];
        EXPECT_NEAR(v[1 + c], want, 6e-4 * std::fabs(want)) << table[2 + k];
      }
    }
  }
}

// The Gaussian 16 file with freq=hpmodes prints a five-column table with five decimals first and
// the usual three-column table after it. The reader takes the five decimals, which the
// two-decimal table rounds.
TEST(GaussianCorpus, HighPrecisionModesAreTheOnesRead) {
  const std::string corpus = test::CorpusDir();
  if (corpus.empty()) GTEST_SKIP() << "corpus folder not present; real Gaussian files not tested";
  const std::string path = corpus + "/g16_dvb_ir_hpmodes.out";
  // The default selection applies: no Edit strings are overridden.
  const Scan s = scanFile(path, TspectraformState{});
  // Both tables must have been found, with the same number of modes, for the comparison below to
  // mean anything.
  ASSERT_EQ(s.hpFreq.size(), s.freq.size());
  ASSERT_EQ(s.hpDisp.size(), s.disp.size());

  MoleculeModel m;
  TForm2State form;
  form.CheckedFormat = InputFormatId::Gaussian09;
  CollectingDialog user;
  TempDir dir;
  LoadOptions options;
  options.outputDir = dir.path();
  ASSERT_TRUE(LoadAndReport(path, m, form, {}, user, options).loaded);
  ASSERT_EQ(m.ModeCount, static_cast<int>(s.hpFreq.size()));
  // Counts the coordinates where rounding to two decimals changed the value.
  int differ = 0;  // coordinates where the two tables differ
  for (int k = 1; k <= m.ModeCount; ++k) {
    EXPECT_EQ(m.Freq[k], static_cast<float>(s.hpFreq[k - 1])) << "mode " << k;
    for (int r = 1; r <= 3 * m.AtomCount; ++r) {
      ASSERT_EQ(m.CartDisp[r][k], static_cast<float>(s.hpDisp[k - 1][r - 1]))
          << "mode " << k << " coordinate " << r;
      // A two-decimal value rounds the five-decimal one, so the two differ by at most 0.005. The
      // 1e-6 absorbs the error of parsing them as doubles.
      EXPECT_NEAR(s.disp[k - 1][r - 1], s.hpDisp[k - 1][r - 1], 0.005 + 1e-6);
      if (s.disp[k - 1][r - 1] != s.hpDisp[k - 1][r - 1]) ++differ;
    }
  }
  // More than 1000 differing coordinates shows that the reader took the five-decimal table; had it
  // read the two-decimal one, the ASSERT_EQ above would already have failed.
  EXPECT_GT(differ, 1000) << "the five decimals are read, not the two";
}

}  // namespace
}  // namespace nmv
