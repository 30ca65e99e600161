// CP2K reader through the load pipeline: fixtures, a real output and broken input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include "load/load_pipeline.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "tests/readers/reader_test_support.h"
#include "tests/test_support.h"
#include "vibrations/isotopes.h"

namespace nmv {
namespace {

using test::JoinLines;
using test::SplitLines;
using test::StartsWith;

using Loader = test::PipelineLoader<InputFormatId::Cp2kPhonon>;

// Tests the CP2K phonon reader end to end through the load pipeline, mostly through a
// PipelineLoader that loads a fixture path or in-memory text and then exposes the model, the form
// fields and the files written to its output folder. parseCp2k reads the same output text on its
// own into a Cp2kFile, so expectModelMatches and expectForceConstFile compare the reader's model
// and its FILE.FC against values taken straight from the file. Broken, cut, garbage-laced and
// foreign inputs must throw LoadError naming a phrase and, for fixtures, a file position, and must
// leave AtomCount at 0. waterRun builds variants of the water fixture with a spring Hessian and
// optional cell and periodicity lines, which test how periodicity decides the mode count after a
// mass change. Tests on the shared corpus skip when that folder is absent.
std::string data(const std::string& name) {
  return test::SourceDir() + "/tests/data/cp2k/" + name;
}

// What a CP2K output says, parsed here independently of the reader.
struct Cp2kFile {
  // Set from the first "- Atoms:" line only; later such lines are ignored because of the zero
  // check.
  int atoms = 0;
  std::vector<int> z;
  std::vector<double> x, y, zc, mass;
  std::vector<std::vector<double>> hessian;  // [row - 1][column - 1], empty without one
  std::vector<double> freq;                  // [mode - 1]
  std::vector<std::vector<double>> disp;     // [mode - 1][3 (atom - 1) + axis]
};

// Handles each section relative to the index of its heading line, so it relies on the "- Atoms:"
// line coming first: with atoms still 0 the table and mode loops read nothing and the Hessian is 0
// x 0.
Cp2kFile parseCp2k(const std::string& path) {
  Cp2kFile f;
  const std::vector<std::string> ls = SplitLines(test::ReadFile(path));
  for (std::size_t i = 0; i < ls.size(); ++i) {
    const std::string& l = ls[i];
    if (l.find("- Atoms:") != std::string::npos && f.atoms == 0) {
      f.atoms = std::stoi(l.substr(l.find(':') + 1));
    } else if (StartsWith(l, "  Atom  Kind  Element")) {
      for (int a = 0; a < f.atoms; ++a) {
        // Atom rows start two lines below the table heading, one per atom.
        std::istringstream s(ls[i + 2 + a]);
        int n, kind, z;
        std::string el;
        double x, y, zc, zeff, mass;
        // Columns are index, kind, element, atomic number, x, y, z, effective charge, mass; the
        // charge is read only to reach the mass.
        s >> n >> kind >> el >> z >> x >> y >> zc >> zeff >> mass;
        f.z.push_back(z);
        f.x.push_back(x);
        f.y.push_back(y);
        f.zc.push_back(zc);
        f.mass.push_back(mass);
      }
    } else if (StartsWith(l, " VIB| Hessian in cartesian coordinates")) {
      // The Hessian is printed in column blocks of five, each preceded by two lines and holding
      // all 3N rows; for water (n = 9) the blocks cover columns 1..5 and 6..9.
      const int n = 3 * f.atoms;
      f.hessian.assign(n, std::vector<double>(n));
      std::size_t at = i + 1;
      for (int b = 1; b <= n; b += 5) {
        // Skips the two lines before each block's rows.
        at += 2;
        for (int r = 0; r < n; ++r, ++at) {
          std::istringstream s(ls[at]);
          int row;
          std::string el;
          s >> row >> el;
          // The row index comes from the line's own label, and the loop fills only the block's
          // columns, at most five.
          for (int c = b; c <= std::min(b + 4, n); ++c) s >> f.hessian[row - 1][c - 1];
        }
      }
    } else if (StartsWith(l, " VIB|Frequency (cm^-1)")) {
      // Drops the 22-character label " VIB|Frequency (cm^-1)"; numbers are read until extraction
      // fails, so a block holds however many modes the line lists.
      std::istringstream s(l.substr(22));
      std::vector<double> block;
      for (double v; s >> v;) block.push_back(v);
      // Index of this block's first mode, so displacement column k of the block lands in mode
      // first + k.
      const std::size_t first = f.freq.size();
      for (double v : block) {
        f.freq.push_back(v);
        // One zeroed 3N displacement vector per mode, filled below.
        f.disp.emplace_back(3 * f.atoms);
      }
      for (int a = 0; a < f.atoms; ++a) {
        // Atom rows start five lines below the frequency line; after the index and element each
        // row holds x, y, z for every mode of the block in order.
        std::istringstream r(ls[i + 5 + a]);
        int n;
        std::string el;
        r >> n >> el;
        for (std::size_t k = 0; k < block.size(); ++k)
          for (int x = 0; x < 3; ++x) r >> f.disp[first + k][3 * a + x];
      }
    }
  }
  return f;
}

// Model arrays are 1-based while Cp2kFile is 0-based; frequencies, masses and displacements must
// equal the file's values after narrowing to float.
void expectModelMatches(const MoleculeModel& m, const Cp2kFile& f) {
  ASSERT_EQ(m.AtomCount, f.atoms);
  ASSERT_EQ(m.ModeCount, static_cast<int>(f.freq.size()));
  // ModeCountAlt stays 3N whatever number of modes was read.
  EXPECT_EQ(m.ModeCountAlt, 3 * f.atoms);
  for (int i = 1; i <= f.atoms; ++i) {
    EXPECT_EQ(m.AtomType[i], f.z[i - 1]);
    EXPECT_EQ(m.AtomMass[i], static_cast<float>(f.mass[i - 1]));
    // Padded with a leading 0 so want[a] lines up with the 1-based axis; the model stores centred
    // coordinates, so adding Centroid recovers the file's positions.
    const double want[4] = {0, f.x[i - 1], f.y[i - 1], f.zc[i - 1]};
    for (int a = 1; a <= 3; ++a) EXPECT_NEAR(m.Coords[i][a] + m.Centroid[a], want[a], 1e-5);
  }
  for (int k = 1; k <= m.ModeCount; ++k) {
    EXPECT_EQ(m.Freq[k], static_cast<float>(f.freq[k - 1])) << "mode " << k;
    for (int r = 1; r <= 3 * f.atoms; ++r)
      EXPECT_EQ(m.CartDisp[r][k], static_cast<float>(f.disp[k - 1][r - 1]))
          << "mode " << k << " row " << r;
    // The reader sets no dipole strengths for these modes.
    EXPECT_EQ(m.DipStrength[k], 0.0f);
  }
}

// Every value of FILE.FC against sqrt(m_i m_j) H / 548.58 from the file's own Hessian.
void expectForceConstFile(const std::string& text, const Cp2kFile& f) {
  // FILE.FC holds the lower triangle in five-column blocks: block b lists rows b..n with columns
  // b..min(row, b + 4); water gives 9 lines for block 1 and 4 for block 6, 13 in all.
  const int n = 3 * f.atoms;
  const std::vector<std::string> ls = SplitLines(text);
  std::size_t at = 0;
  for (int b = 1; b <= n; b += 5)
    for (int row = b; row <= n; ++row, ++at) {
      ASSERT_LT(at, ls.size());
      const std::string& line = ls[at];
      const int cols = std::min(row, b + 4) - b + 1;
      // Each line is a 4-character row number followed by 14-character fields.
      ASSERT_EQ(line.size(), 4u + 14u * cols) << line;
      EXPECT_EQ(std::stoi(line.substr(0, 4)), row);
      for (int c = b; c < b + cols; ++c) {
        // Coordinate row r belongs to atom (r - 1) / 3, so each factor uses that atom's mass.
        const double want = std::sqrt(f.mass[(row - 1) / 3] * f.mass[(c - 1) / 3]) *
                            f.hessian[row - 1][c - 1] / 548.58;
        EXPECT_NEAR(std::stod(line.substr(4 + 14 * (c - b), 14)), want, 1.5e-6)
            << "row " << row << " column " << c;
      }
    }
  // No lines may follow the last block.
  EXPECT_EQ(at, ls.size());
}

TEST(Cp2kReader, ReadsAtomsHessianAndThreeModeBlocks) {
  Loader l;
  const LoadOutcome o = l.load(data("water_nine_modes.out"));
  ASSERT_TRUE(o.loaded);
  EXPECT_TRUE(o.warnings.empty());
  EXPECT_TRUE(l.user.prompts.empty());
  const Cp2kFile f = parseCp2k(data("water_nine_modes.out"));
  ASSERT_EQ(f.freq.size(), 9u);
  expectModelMatches(l.model, f);
  const MoleculeModel& m = l.model;
  EXPECT_EQ(m.AtomSymbol[1], " O");
  EXPECT_EQ(m.AtomSymbol[2], " H");
  EXPECT_EQ(m.FirstMode, 1);
  EXPECT_EQ(m.LastMode, 9);
  // Edit3 shows the mode count and Edit1 the last mode's frequency to two decimals.
  EXPECT_EQ(l.form.Edit3, "9");
  EXPECT_EQ(l.form.Edit1, FormatFixed(m.Freq[9], 2));
  EXPECT_EQ(m.NeighbourCount[1], 2) << "O-H bonds from the radii by atomic number";
  expectForceConstFile(l.written("FILE.FC"), f);
  // The diagonal element is the oxygen mass (float 15.9994 widened) times the file's H(1,1) of
  // 2.5, over 548.58; sqrt(m m) reduces to m.
  EXPECT_EQ(m.ForceConst[1][1], static_cast<float>(double(15.9994f) * 2.5 / 548.58));
  EXPECT_TRUE(l.exists("filef.inp"));
}

// Files whose blocks stop early load only the modes they list and, without a Hessian, write no
// FILE.FC.
TEST(Cp2kReader, AnOutputWithFewerModesStopsAtTheFirstBlockWithoutFrequencies) {
  struct Case {
    const char* file;
    int modes;
  };
  // Only the blocks read whole count: modes 1..3 of three atoms give 3 modes, and a last block of
  // two modes gives 5.
  for (const Case& c : {Case{"water_three_modes.out", 3}, Case{"water_five_modes.out", 5}}) {
    Loader l;
    ASSERT_TRUE(l.load(data(c.file)).loaded) << c.file;
    const Cp2kFile f = parseCp2k(data(c.file));
    ASSERT_EQ(static_cast<int>(f.freq.size()), c.modes);
    expectModelMatches(l.model, f);
    EXPECT_EQ(l.model.LastMode, c.modes);
    EXPECT_EQ(l.form.Edit3, std::to_string(c.modes));
    EXPECT_EQ(l.form.SpinEdit1Max, c.modes);
    // Capacity follows the modes read (3 or 5), not 3N = 9.
    EXPECT_EQ(l.model.ModeCapacity(), c.modes) << "sized for the modes the file holds";
    EXPECT_TRUE(l.exists("filef.inp")) << c.file;
    EXPECT_FALSE(l.exists("FILE.FC")) << c.file << " has no Hessian";
  }
}

TEST(Cp2kReader, TheSMatrixFileLoadsBackWithTheKvatReader) {
  Loader l;
  ASSERT_TRUE(l.load(data("water_nine_modes.out")).loaded);
  // The S-matrix header is three 5-wide fields, modes, modes and atoms, ended by CRLF: 17
  // characters.
  EXPECT_EQ(l.written("filef.inp").substr(0, 17), "    9    9    3\r\n");
  Loader back;
  // Reading filef.inp back with the Kvat reader must give the same atoms, frequencies and
  // displacements within the precision it was printed with.
  ASSERT_TRUE(back.load(l.out.file("filef.inp"), InputFormatId::Kvat).loaded);
  const MoleculeModel& a = l.model;
  const MoleculeModel& b = back.model;
  ASSERT_EQ(b.AtomCount, 3);
  ASSERT_EQ(b.ModeCount, 9);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(b.AtomType[i], a.AtomType[i]);
    for (int x = 1; x <= 3; ++x)
      EXPECT_NEAR(b.Coords[i][x] + b.Centroid[x], a.Coords[i][x] + a.Centroid[x], 6e-6);
  }
  for (int k = 1; k <= 9; ++k) {
    EXPECT_NEAR(b.Freq[k], a.Freq[k], 5e-4);
    for (int r = 1; r <= 9; ++r) EXPECT_NEAR(b.CartDisp[r][k], a.CartDisp[r][k], 6e-7);
  }
}

TEST(Cp2kReader, UnwritableFilesAreWarningsAndTheLoadStillSucceeds) {
  Loader l;
  // A folder that does not exist, so both output files fail to write.
  l.outputDir = l.out.file("no-such-folder");
  const LoadOutcome o = l.load(data("water_nine_modes.out"));
  ASSERT_TRUE(o.loaded);
  int smatrix = 0, fc = 0;
  for (const std::string& w : o.warnings) {
    // Each failed file must give exactly one warning that begins "Cannot write <path>: ".
    if (w.find("Cannot write " + l.outputDir + "/filef.inp: ") == 0) ++smatrix;
    if (w.find("Cannot write " + l.outputDir + "/FILE.FC: ") == 0) ++fc;
  }
  EXPECT_EQ(smatrix, 1);
  EXPECT_EQ(fc, 1);
}

// Each case names the fixture, the position expected after its file name, and a phrase of the
// message.
TEST(Cp2kReader, BrokenFixturesEndTheLoadNamingWhatAndWhere) {
  struct Case {
    const char* file;
    const char* where;
    const char* phrase;
  };
  const Case cases[] = {
      {"atomic_number_95.out", ":13: ", "atom 3 has atomic number 95, expected 0..92"},
      {"hessian_before_atoms.out", ":1: ", "the Hessian comes before the number of atoms"},
      {"bad_displacement.out",
       ":62:25: ", "expected a number for dy of atom 2 in mode 4, found \"0.7O\""},
      {"single_atom.out",
       ":16: ", "no normal mode could be read after this heading (a single atom"},
      {"too_many_frequencies.out", ":19: ", "holds 4 frequencies"},
      {"single_atom_with_mode.out",
       ":16: ", "the normal modes belong to a single atom, which has no vibrations"},
      {"single_atom_five_hessian_columns.out",
       ":17: ", "has 5 values in row 1, more than the 3 columns of 3 coordinates per atom"},
  };
  for (const Case& c : cases) {
    Loader l;
    try {
      l.load(data(std::string("bad/") + c.file));
      ADD_FAILURE() << c.file << " loaded";
    } catch (const LoadError& e) {
      const std::string what = e.what();
      // The message must hold the file name followed directly by the position, such as
      // "single_atom.out:16: ".
      EXPECT_NE(what.find(std::string(c.file) + c.where), std::string::npos) << what;
      EXPECT_NE(what.find(c.phrase), std::string::npos) << what;
    }
    // A failed load leaves no atoms in the model and writes no S-matrix file.
    EXPECT_EQ(l.model.AtomCount, 0) << c.file;
    EXPECT_FALSE(l.exists("filef.inp")) << c.file;
  }
}

// The outcome of water_nine_modes.out cut after `kept` whole lines: the phrase of the error, or
// "" when the cut falls after a whole mode block (the modes read so far load).
std::string cutOutcome(std::size_t kept) {
  // Thresholds are counts of whole lines kept from the 81-line water file; for example, kept = 52
  // ends right after the first mode block, so cuts of 52 to 55 lines load three modes.
  if (kept < 4) return "no number of atoms";
  if (kept < 9) return "no atom table";
  if (kept < 13) return "the file ends inside the atom table";
  if (kept < 17) return "no normal modes";
  if (kept < 39) return "the file ends inside the Hessian";
  if (kept < 42) return "no normal modes";
  if (kept < 45) return "no normal mode could be read";
  if (kept < 52) return "the file ends inside the mode block 1..3";
  if (kept < 56) return "";
  if (kept < 63) return "the file ends inside the mode block 4..6";
  if (kept < 67) return "";
  if (kept < 74) return "the file ends inside the mode block 7..9";
  return "";
}

// Tries every prefix, from no lines to the whole file, and checks either the error phrase or the
// modes and warning.
TEST(Cp2kReader, FilesCutShortAnywhereEndTheLoadNamingTheSection) {
  const std::vector<std::string> ls = SplitLines(test::ReadFile(data("water_nine_modes.out")));
  ASSERT_EQ(ls.size(), 81u);
  for (std::size_t kept = 0; kept <= ls.size(); ++kept) {
    Loader l;
    const std::string phrase = cutOutcome(kept);
    try {
      const LoadOutcome o = l.loadText(JoinLines(ls, kept));
      EXPECT_TRUE(phrase.empty()) << "cut after " << kept << " lines loaded";
      EXPECT_TRUE(o.loaded);
      // Mirrors cutOutcome: cuts before the second block's end give 3 modes, before the third
      // block's end 6, otherwise 9.
      const int modes = kept < 63 ? 3 : kept < 74 ? 6 : 9;
      EXPECT_EQ(l.model.ModeCount, modes) << kept;
      // The file does not say how many modes it has: a cut one loads with a warning.
      const std::string warning =
          std::to_string(modes) + " of 9 modes: the file ends after line " + std::to_string(kept);
      const bool warned =
          o.warnings.size() == 1 && o.warnings[0].find(warning) != std::string::npos;
      // Only a cut file warns; the full file (9 of 9) must load with no warning.
      EXPECT_EQ(warned, modes < 9)
          << "cut after " << kept << ": " << (o.warnings.empty() ? "no warning" : o.warnings[0]);
    } catch (const LoadError& e) {
      EXPECT_FALSE(phrase.empty()) << "cut after " << kept << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(phrase), std::string::npos)
          << "cut after " << kept << " lines: " << e.what();
      EXPECT_EQ(l.model.AtomCount, 0);
    }
  }
}

TEST(Cp2kReader, GarbageLinesInsideABlockEndTheLoad) {
  const std::vector<std::string> ls = SplitLines(test::ReadFile(data("water_nine_modes.out")));
  struct Case {
    // Inserting before index 0-based i shifts the original line i down by one.
    std::size_t before;  // 0-based line the garbage goes before
    const char* phrase;  // "" when the line is harmless
  };
  // Garbage between sections is skipped; inside a table, Hessian block or mode block it ends the
  // load with the field it spoils.
  const Case cases[] = {
      {1, ""},                                                      // scanned lines
      {11, "expected an integer for the atomic number of atom 2"},  // in the atom table
      {20, "expected a number for the Hessian row 2 column 1"},     // in a Hessian column block
      {41, ""},                                                     // between Hessian and modes
      {45, "expected a number for dx of atom 1 in mode 1"},         // in the first block's heads
      {50, "expected a number for dx of atom 2 in mode 1"},         // among the rows
      {62, "expected a number for dx of atom 3 in mode 4"},         // rows of block 2
  };
  for (const Case& c : cases) {
    std::vector<std::string> bad = ls;
    // Casts to long for iterator arithmetic on the insertion point.
    bad.insert(bad.begin() + static_cast<long>(c.before), "this line is garbage 1.0");
    Loader l;
    if (std::string(c.phrase).empty()) {
      EXPECT_TRUE(l.loadText(JoinLines(bad, bad.size())).loaded) << c.before;
      EXPECT_EQ(l.model.ModeCount, 9);
      continue;
    }
    try {
      l.loadText(JoinLines(bad, bad.size()));
      ADD_FAILURE() << "garbage before line " << c.before << " loaded";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos)
          << c.before << ": " << e.what();
    }
  }
  // A frequency line that holds no number ends the modes there, as a further block would.
  std::vector<std::string> cut = ls;
  // Index 55 is the second block's frequency heading; with no numbers it yields an empty block, so
  // only the first three modes load.
  cut[55] = " VIB|Frequency (cm^-1)   garbage";
  Loader l;
  ASSERT_TRUE(l.loadText(JoinLines(cut, cut.size())).loaded);
  EXPECT_EQ(l.model.ModeCount, 3);
}

// Empty text, blank lines, short numeric text and a CASTEP phonon file all fail at the first
// check, the missing "- Atoms:" line.
TEST(Cp2kReader, EmptyAndForeignFilesAreRefused) {
  const std::string foreign[] = {
      "", "\n\n", "   3   3   1\n 6 0 0 0\n",
      test::ReadFile(test::SourceDir() + "/tests/data/castep/water_two_vectors.phonon")};
  for (const std::string& text : foreign) {
    Loader l;
    try {
      l.loadText(text);
      ADD_FAILURE() << "loaded: " << text.substr(0, 40);
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find("no number of atoms (a \" - Atoms: \" line) was found"),
                std::string::npos)
          << e.what();
    }
  }
}

TEST(Cp2kReader, TheRealOutputCutAfterFiveModeBlocksLoadsThemWithAWarning) {
  const std::string dir = test::CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
  const std::vector<std::string> ls = SplitLines(test::ReadFile(dir + "/cp2k23_vib_18atoms.out"));
  // Counts frequency headings and stops at the sixth; kept = i - 2 drops the two lines just before
  // that heading along with the heading itself, leaving five whole blocks of three modes.
  std::size_t blocks = 0, kept = 0;
  for (std::size_t i = 0; i < ls.size() && blocks < 6; ++i)
    if (StartsWith(ls[i], " VIB|Frequency") && ++blocks == 6) kept = i - 2;  // up to block 6
  ASSERT_EQ(blocks, 6u);
  Loader l;
  const LoadOutcome o = l.loadText(JoinLines(ls, kept));
  ASSERT_TRUE(o.loaded);
  // Five blocks of three give 15 modes, and the warning names 15 of the file's 48.
  EXPECT_EQ(l.model.ModeCount, 15);
  ASSERT_EQ(o.warnings.size(), 1u);
  EXPECT_NE(
      o.warnings[0].find(": 15 of 48 modes: the file ends after line " + std::to_string(kept)),
      std::string::npos)
      << o.warnings[0];
}

// One line claiming 99999 atoms must be refused before anything is sized for that count.
TEST(Cp2kReader, AHugeAtomCountOnATinyFileIsRefusedBeforeSizing) {
  Loader l;
  try {
    l.loadText(
        "                             - Atoms:                                      99999\n");
    ADD_FAILURE() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("99999 atoms cannot fit"), std::string::npos) << e.what();
  }
}

TEST(Cp2kReader, LoadsTheRealOutputWithItsHessian) {
  const std::string dir = test::CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
  const std::string path = dir + "/cp2k23_vib_18atoms.out";
  Loader l;
  const LoadOutcome o = l.load(path);
  ASSERT_TRUE(o.loaded);
  EXPECT_TRUE(o.warnings.empty());
  const Cp2kFile f = parseCp2k(path);
  // 18 atoms give a Hessian of 3 x 18 = 54 rows; the file lists 48 modes.
  ASSERT_EQ(f.atoms, 18);
  ASSERT_EQ(f.freq.size(), 48u);
  expectModelMatches(l.model, f);
  EXPECT_EQ(l.model.Freq[1], -74.704291f);
  EXPECT_EQ(l.model.Freq[48], 3787.590327f);
  // Symbols are two characters, right-aligned for one-letter elements.
  EXPECT_EQ(l.model.AtomSymbol[1], "Si");
  EXPECT_EQ(l.model.AtomSymbol[3], " O");
  EXPECT_EQ(l.model.AtomSymbol[18], " H");
  EXPECT_EQ(l.form.Edit3, "48");
  ASSERT_EQ(f.hessian.size(), 54u);
  expectForceConstFile(l.written("FILE.FC"), f);
  const std::string smatrix = l.written("filef.inp");
  // The S-matrix header carries 48 modes and 18 atoms.
  EXPECT_EQ(smatrix.substr(0, 17), "   48   48   18\r\n");
}

}  // namespace
}  // namespace nmv

namespace nmv {
namespace {

// Only atoms 2 and 4 appear in the Hessian and mode rows; atoms 1 and 3 must get zero
// displacements in every mode.
TEST(Cp2kReader, ModeSelectiveAnalysisMovesTheActiveAtomsOnly) {
  // Atoms 2 and 4 of four are active: a 6 x 6 Hessian and two rows per mode block.
  Loader l;
  const LoadOutcome o = l.load(data("mode_selective_two_of_four.out"));
  ASSERT_TRUE(o.loaded);
  const MoleculeModel& m = l.model;
  ASSERT_EQ(m.AtomCount, 4);
  ASSERT_EQ(m.ModeCount, 6);
  EXPECT_EQ(m.Freq[6], 3600.125f);
  // The formula the fixture's displacements were written with, given atom, mode and 0-based axis.
  auto d = [](int atom, int mode, int axis) {
    return static_cast<float>(((7 * atom + 11 * mode + 5 * axis) % 41 - 20) / 25.0);
  };
  for (int k = 1; k <= 6; ++k)
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(m.CartDisp[a + 1][k], 0.0f) << "atom 1 does not move";
      EXPECT_EQ(m.CartDisp[6 + a + 1][k], 0.0f) << "atom 3 does not move";
      // Atom a's rows in CartDisp are 3 (a - 1) + axis + 1, so atom 2 uses rows 4..6 and atom 4
      // rows 10..12.
      EXPECT_EQ(m.CartDisp[3 + a + 1][k], d(2, k, a)) << "atom 2, mode " << k;
      EXPECT_EQ(m.CartDisp[9 + a + 1][k], d(4, k, a)) << "atom 4, mode " << k;
    }
  // FILE.FC: the active atoms' 6 coordinates, mass-weighted with their own masses.
  const std::vector<std::string> fc = SplitLines(l.written("FILE.FC"));
  // Six coordinates give six rows in block 1 and one row (row 6, column 6) in block 6.
  ASSERT_EQ(fc.size(), 6u + 1u);
  // Masses of the active atoms in order: rows 1..3 are atom 2 (H), rows 4..6 atom 4 (O), float
  // constants widened to double.
  const double mass[2] = {1.0079f, 15.9994f};
  // The symmetric Hessian the fixture was built with: 1.5 on the diagonal plus 0.1 times (7r + 7c)
  // mod 5.
  auto hessian = [](int r, int c) { return (r == c ? 1.5 : 0.0) + 0.1 * ((r * 7 + c * 7) % 5); };
  for (int row = 1; row <= 6; ++row) {
    const std::string& line = fc[static_cast<std::size_t>(row - 1)];
    // Row r of block 1 holds min(r, 5) values of 14 characters after the 4-character label.
    ASSERT_EQ(line.size(), 4u + 14u * static_cast<std::size_t>(std::min(row, 5))) << line;
    for (int c = 1; c <= std::min(row, 5); ++c) {
      const double want =
          std::sqrt(mass[(row - 1) / 3] * mass[(c - 1) / 3]) * hessian(row, c) / 548.58;
      EXPECT_NEAR(std::stod(line.substr(4 + 14 * static_cast<std::size_t>(c - 1), 14)), want,
                  1.5e-6)
          << "row " << row << " column " << c;
    }
  }
  // The second column block: row 6, column 6.
  ASSERT_EQ(fc[6].size(), 18u) << fc[6];
  EXPECT_EQ(fc[6].substr(0, 4), "   6");
  // Row 6 is an oxygen coordinate, so sqrt(m m) is the oxygen mass.
  EXPECT_NEAR(std::stod(fc[6].substr(4)), mass[1] * hessian(6, 6) / 548.58, 1.5e-6);
}

// water_nine_modes.out with a Hessian of springs (O-H 0.5, H-H 0.05 hartree/bohr^2) in place of
// its own, printed as CP2K prints it (mass-weighted, 1e-6 hartree / (bohr^2 m_e)); `crystal`
// adds springs from O to images of the hydrogens in the neighbouring cells of a 3 A cube, which
// a rigid rotation strains. `cell` adds the CELL lines, `periodicity` a "Periodicity" line.
std::string waterRun(bool crystal, bool cell, const std::string& periodicity) {
  const double xyz[3][3] = {{10, 10, 10}, {10.757, 10.586, 10}, {9.243, 10.586, 10}};
  const double mass[3] = {15.9994, 1.0079, 1.0079};
  double h[9][9] = {};
  // Adds a spring of stiffness k along the direction from atom a to `to`: +k u u^T / |u|^2 on both
  // diagonal blocks and minus that on the coupling blocks, so each row sums to zero and rigid
  // translations cost nothing.
  auto spring = [&](int a, int b, const double to[3], double k) {
    double u[3], len2 = 0;
    for (int c = 0; c < 3; ++c) {
      u[c] = to[c] - xyz[a][c];
      len2 += u[c] * u[c];
    }
    for (int c = 0; c < 3; ++c)
      for (int d = 0; d < 3; ++d) {
        const double v = k * u[c] * u[d] / len2;
        h[3 * a + c][3 * a + d] += v;
        h[3 * b + c][3 * b + d] += v;
        h[3 * a + c][3 * b + d] -= v;
        h[3 * b + c][3 * a + d] -= v;
      }
  };
  spring(0, 1, xyz[1], 0.5);
  spring(0, 2, xyz[2], 0.5);
  spring(1, 2, xyz[2], 0.05);
  if (crystal) {
    // Images of the first hydrogen one cell down in y and of the second one cell across in x;
    // their directions differ from the in-cell bonds, so a rotation stretches them.
    const double below[3] = {xyz[1][0], xyz[1][1] - 3, xyz[1][2]};
    const double beside[3] = {xyz[2][0] + 3, xyz[2][1], xyz[2][2]};
    spring(0, 1, below, 0.1);
    spring(0, 2, beside, 0.1);
  }
  std::string block = " VIB| Hessian in cartesian coordinates\n";
  // Prints five-column blocks as parseCp2k expects them: a blank line, a column header, then nine
  // rows labelled by index and element.
  for (int b = 0; b < 9; b += 5) {
    block += "\n          ";
    for (int c = b; c < std::min(b + 5, 9); ++c)
      block += "          " + std::to_string(c + 1) + "  ";
    block += "\n";
    for (int r = 0; r < 9; ++r) {
      char label[16];
      std::snprintf(label, sizeof label, "%6d  %-2s", r + 1, r < 3 ? "O" : "H");
      block += label;
      for (int c = b; c < std::min(b + 5, 9); ++c) {
        char v[32];
        std::snprintf(v, sizeof v, " %12.6f",
                      h[r][c] / std::sqrt(mass[r / 3] * mass[c / 3]) * 548.579909065);
        block += v;
      }
      block += "\n";
    }
  }
  const std::string text = test::ReadFile(data("water_nine_modes.out"));
  // The generated block replaces everything from the fixture's Hessian heading up to its
  // "Cartesian Low frequencies" line; cell lines go just before it.
  const std::size_t from = text.find(" VIB| Hessian in cartesian coordinates");
  const std::size_t to = text.find(" VIB| Cartesian Low frequencies");
  std::string cellLines;
  if (cell)
    cellLines =
        " CELL| Vector a [angstrom]:      20.000     0.000     0.000    |a| =      20.000\n"
        " CELL| Vector b [angstrom]:       0.000    20.000     0.000    |b| =      20.000\n"
        " CELL| Vector c [angstrom]:       0.000     0.000    20.000    |c| =      20.000\n";
  // The periodicity line is added only when text is given, after any CELL lines.
  if (!periodicity.empty())
    cellLines +=
        " POISSON| Periodicity                                              " + periodicity + "\n";
  return text.substr(0, from) + cellLines + block + text.substr(to);
}

// The file's cell and its periodicity say whether the run is periodic; the Hessian then says
// whether the cell holds a crystal (stiff rotations, which stay vibrations when new masses give
// new modes: 3N - 3 of them) or a molecule (free rotations: 3N - 6).
TEST(Cp2kReader, APeriodicRunKeepsItsRotationsAsModesOnlyWhenTheyAreNotFree) {
  struct Case {
    const char* name;
    bool crystal, cell;
    std::string periodicity;
    bool periodic;
    int modes;
    // Empty matches any basis, since only its prefix is compared.
    std::string basis;  // what PeriodicBasis starts with
  };
  const Case cases[] = {
      {"no cell", true, false, "", false, 3, ""},
      {"a molecule in a periodic box", false, true, "", false, 3,
       "the run's cell, periodic in XYZ; but the Hessian's rotations are free"},
      {"a crystal, periodic by default", true, true, "", true, 6,
       "the run's cell, periodic in XYZ; the Hessian's rotations are stiff"},
      {"a crystal, periodic in XY", true, true, "XY", true, 6,
       "the run's cell, periodic in XY; the Hessian's rotations are stiff"},
      {"a crystal's Hessian, PERIODIC NONE", true, true, "NONE", false, 3,
       "the run's cell is not periodic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loads through LoadAndReport directly, with its own output folder and options.
    test::TempDir out;
    const std::string path = out.file("run.out");
    test::WriteFile(path, waterRun(c.crystal, c.cell, c.periodicity));
    // Without mass changes the file's 9 modes load as printed; "O=16O" makes new modes, keeping 3N
    // - 3 = 6 for a stiff crystal and 3N - 6 = 3 otherwise.
    for (const char* changes : {"", "O=16O"}) {
      MoleculeModel m;
      TForm2State form;
      form.CheckedFormat = InputFormatId::Cp2kPhonon;
      CollectingDialog user;
      LoadOptions options;
      options.outputDir = out.path();
      options.massChanges = ParseMassChanges(changes);
      ASSERT_TRUE(LoadAndReport(path, m, form, TspectraformState{}, user, options).loaded);
      EXPECT_EQ(m.Periodic, c.periodic);
      EXPECT_EQ(m.PeriodicBasis.substr(0, c.basis.size()), c.basis) << m.PeriodicBasis;
      EXPECT_EQ(m.ModeCount, *changes ? c.modes : 9) << changes;
    }
  }
}

}  // namespace
}  // namespace nmv
