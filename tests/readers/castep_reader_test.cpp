// CASTEP phonon reader through the load pipeline: fixtures, real files and broken input.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include "load/load_pipeline.h"
#include "model/errors.h"
#include "tests/readers/reader_test_support.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

using test::JoinLines;
using test::SplitLines;

using test::ScriptedDialog;

using Loader = test::PipelineLoader<InputFormatId::CastepPhonon, ScriptedDialog>;

// Builds the path of a CASTEP fixture under the source tree's tests/data/castep folder.
std::string data(const std::string& name) {
  return test::SourceDir() + "/tests/data/castep/" + name;
}

// What a .phonon file says, parsed here independently of the reader.
struct PhononFile {
  // The counts come from the header lines whose third word is "ions" or "branches".
  int ions = 0, branches = 0;
  // The three rows are the cell vectors as printed, in the file's own frame.
  double cell[3][3] = {};
  std::vector<std::array<double, 3>> fractional;
  std::vector<std::string> symbols;
  std::vector<double> masses;
  std::vector<double> freq;                   // [mode - 1]
  std::vector<std::vector<double>> realPart;  // [mode - 1][3 (ion - 1) + axis]
};

// Parses a .phonon file with plain stream reads so that the reader can be checked against it. It
// scans the header for the counts and the cell, reads one line per ion after the "Fractional"
// line, and finds the "q-pt=" line numbered `vector`. It then reads that wave vector's frequencies
// and the real parts of its eigenvectors. Imaginary parts are read and dropped.
PhononFile parsePhonon(const std::string& path, int vector) {
  PhononFile p;
  const std::vector<std::string> ls = SplitLines(test::ReadFile(path));
  std::size_t i = 0;
  for (; i < ls.size(); ++i) {
    const std::string& l = ls[i];
    std::istringstream s(l);
    std::string w1, w2, w3;
    s >> w1 >> w2 >> w3;
    if (w1 == "Number" && w3 == "ions") s >> p.ions;
    if (w1 == "Number" && w3 == "branches") s >> p.branches;
    // The three lines after the "Unit" heading are the cell vectors; i is advanced past them, so
    // the scan resumes after the cell.
    if (w1 == "Unit")
      for (int v = 0; v < 3; ++v) {
        std::istringstream c(ls[++i]);
        c >> p.cell[v][0] >> p.cell[v][1] >> p.cell[v][2];
      }
    if (w1 == "Fractional") break;
  }
  for (int k = 0; k < p.ions; ++k) {
    std::istringstream s(ls[++i]);
    int n;
    std::array<double, 3> f;
    std::string sym;
    double mass;
    s >> n >> f[0] >> f[1] >> f[2] >> sym >> mass;
    p.fractional.push_back(f);
    p.symbols.push_back(sym);
    p.masses.push_back(mass);
  }
  for (; i < ls.size(); ++i) {
    std::istringstream s(ls[i]);
    std::string tag;
    int q = 0;
    s >> tag >> q;
    // Only the q-pt line whose index equals the chosen wave vector ends the search, so earlier
    // vectors' blocks are skipped.
    if (tag == "q-pt=" && q == vector) break;
  }
  p.freq.assign(p.branches, 0.0);
  for (int k = 0; k < p.branches; ++k) {
    std::istringstream s(ls[++i]);
    int mode;
    double f;
    s >> mode >> f;
    // Each frequency is stored under the mode number printed on its own line, because files may
    // list modes out of order.
    p.freq[mode - 1] = f;
  }
  // Skips the two eigenvector heading lines (" Phonon Eigenvectors" and the column titles) that
  // follow the frequencies.
  i += 2;
  p.realPart.assign(p.branches, std::vector<double>(3 * p.ions));
  // Eigenvector lines run mode by mode, ions in order within each mode. Each line holds the real
  // and imaginary parts for x, y and z in turn.
  for (int j = 0; j < p.branches; ++j)
    for (int a = 0; a < p.ions; ++a) {
      std::istringstream s(ls[++i]);
      int mj, ma;
      double re[3], im[3];
      s >> mj >> ma >> re[0] >> im[0] >> re[1] >> im[1] >> re[2] >> im[2];
      for (int x = 0; x < 3; ++x) p.realPart[j][3 * a + x] = re[x];
    }
  return p;
}

// Mode k's Cartesian displacements from the printed eigenvector e: e_i / sqrt(m_i), of unit
// length.
std::vector<double> displacementsOf(const PhononFile& p, int k) {
  // The mass is rounded through float before its square root, matching a reader that keeps masses
  // as floats, so the two results agree to 2e-7.
  std::vector<double> d(3 * p.ions);
  double length2 = 0;
  for (int r = 0; r < 3 * p.ions; ++r) {
    d[r] =
        p.realPart[k - 1][r] / std::sqrt(static_cast<double>(static_cast<float>(p.masses[r / 3])));
    length2 += d[r] * d[r];
  }
  // Normalising makes the displacement of each mode unit length over all ions and axes.
  for (double& x : d) x /= std::sqrt(length2);
  return d;
}

// Checks everything the reader takes from the file against the independent parse.
void expectModelMatches(const MoleculeModel& m, const PhononFile& p, double centreShift[3]) {
  ASSERT_EQ(m.AtomCount, p.ions);
  ASSERT_EQ(m.ModeCount, p.branches);
  EXPECT_EQ(m.ModeCountAlt, p.branches);
  for (int k = 1; k <= p.branches; ++k) {
    EXPECT_EQ(m.Freq[k], static_cast<float>(p.freq[k - 1])) << "mode " << k;
    const std::vector<double> d = displacementsOf(p, k);
    for (int r = 1; r <= 3 * p.ions; ++r)
      EXPECT_NEAR(m.CartDisp[r][k], d[r - 1], 2e-7) << "mode " << k << " row " << r;
    EXPECT_EQ(m.DipStrength[k], 0.0f);
    EXPECT_EQ(m.RotStrength[k], 0.0f);
  }
  for (int i = 1; i <= p.ions; ++i) {
    EXPECT_EQ(m.AtomMass[i], static_cast<float>(p.masses[i - 1]));
    for (int a = 0; a < 3; ++a) {
      double x = 0;
      // Cartesian axis a is the sum over cell vectors v of the fractional coordinate times
      // component a of vector v.
      for (int v = 0; v < 3; ++v) x += p.fractional[i - 1][v] * p.cell[v][a];
      EXPECT_NEAR(m.Coords[i][a + 1] + centreShift[a], x, 1e-5) << "ion " << i << " axis " << a;
    }
  }
}

// Where the pipeline moved the molecule: the centring subtracts Centroid.
void centroid(const MoleculeModel& m, double out[3]) {
  // Copies the 1-based Centroid into a 0-based array for expectModelMatches.
  for (int a = 0; a < 3; ++a) out[a] = m.Centroid[a + 1];
}

TEST(CastepReader, ReadsTheChosenWaveVectorWithModesOutOfOrder) {
  Loader l;
  // The scripted dialog answers "2". The file has two wave vectors, so the reader asks exactly
  // once, with "1" as the default.
  l.user.answers = {"2"};
  const LoadOutcome o = l.load(data("water_two_vectors.phonon"));
  ASSERT_TRUE(o.loaded);
  EXPECT_TRUE(o.warnings.empty());
  ASSERT_EQ(l.user.titles.size(), 1u);
  EXPECT_EQ(l.user.titles[0], "2 wave vectors found");
  EXPECT_EQ(l.user.prompts[0], "Input the required vector:");
  EXPECT_EQ(l.user.defaults[0], "1");
  EXPECT_TRUE(l.user.messages.empty());

  const MoleculeModel& m = l.model;
  const PhononFile p = parsePhonon(data("water_two_vectors.phonon"), 2);
  double shift[3];
  centroid(m, shift);
  expectModelMatches(m, p, shift);
  // Mode 3's frequency line comes before the others in the file, so this checks that frequencies
  // are placed by their printed mode number.
  EXPECT_EQ(m.Freq[3], 7.25f) << "the line for mode 3 comes first in the file";
  EXPECT_EQ(m.Freq[1], -40.0f);
  EXPECT_EQ(m.AtomType[1], 8);
  // One-letter element symbols are right-aligned with a leading space, and AtomType holds the
  // atomic number.
  EXPECT_EQ(m.AtomSymbol[1], " O");
  EXPECT_EQ(m.AtomType[3], 1);
  EXPECT_EQ(m.AtomSymbol[3], " H");
  EXPECT_EQ(m.FirstMode, 1);
  EXPECT_EQ(m.LastMode, 9);
  EXPECT_EQ(l.form.Edit3, "9");
  EXPECT_EQ(l.form.Edit1, "3760.50");
  EXPECT_EQ(l.form.Label2, "3 atoms");
  // O-H bonds from the radii by atomic number (0.83 + 0.4 A).
  EXPECT_EQ(m.NeighbourCount[1], 2);
}

// With no scripted answer, the dialog's default "1" is taken and the first wave vector is read.
TEST(CastepReader, TheFirstWaveVectorIsTheDefault) {
  Loader l;
  ASSERT_TRUE(l.load(data("water_two_vectors.phonon")).loaded);
  const PhononFile p = parsePhonon(data("water_two_vectors.phonon"), 1);
  double shift[3];
  centroid(l.model, shift);
  expectModelMatches(l.model, p, shift);
}

TEST(CastepReader, WaveVectorAnswersOutsideTheFileEndTheLoad) {
  struct Case {
    const char* answer;
    const char* phrase;
  };
  const Case cases[] = {
      {"x", "whole number, found \"x\""},
      {"", "whole number, found \"\""},
      {"1.5", "whole number"},
      {"0", "wave vector 0 is not in the file, which has 2 wave vectors"},
      {"3", "wave vector 3 is not in the file"},
      {"-1", "wave vector -1 is not in the file"},
      {"99999999999", "whole number"},
  };
  for (const Case& c : cases) {
    Loader l;
    l.user.answers = {c.answer};
    try {
      l.load(data("water_two_vectors.phonon"));
      ADD_FAILURE() << "answer \"" << c.answer << "\" was accepted";
    } catch (const LoadError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.phrase), std::string::npos) << what;
      EXPECT_NE(what.find("water_two_vectors.phonon:4:"), std::string::npos) << what;
    }
    EXPECT_EQ(l.model.AtomCount, 0) << "a refused load leaves the model as it was";
    EXPECT_FALSE(l.exists("filef.inp"));
  }
  // Surrounding spaces are trimmed, so " 2 " picks the second vector, whose mode 1 is at -40 cm-1.
  Loader padded;
  padded.user.answers = {" 2 "};
  EXPECT_TRUE(padded.load(data("water_two_vectors.phonon")).loaded);
  EXPECT_EQ(padded.model.Freq[1], -40.0f);
}

TEST(CastepReader, MatchesElementSymbolsTwoLettersFirst) {
  Loader l;
  ASSERT_TRUE(l.load(data("five_ions_three_branches.phonon")).loaded);
  EXPECT_TRUE(l.user.titles.empty()) << "one wave vector leaves nothing to choose";
  const MoleculeModel& m = l.model;
  // Two-letter symbols are matched first, so Si, Ca and Co are not read as S, C and C. The single
  // letters C and S still resolve on their own.
  const int expected[] = {0, 14, 20, 6, 27, 16};
  const char* symbols[] = {"", "Si", "Ca", " C", "Co", " S"};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(m.AtomType[i], expected[i]) << "ion " << i;
    EXPECT_EQ(m.AtomSymbol[i], symbols[i]) << "ion " << i;
  }
  EXPECT_EQ(m.AtomMass[2], 40.078f);
  EXPECT_EQ(m.ModeCount, 3);
  EXPECT_TRUE(l.exists("filef.inp"));
  // Force constants are written only when the branches number three times the ions; here 3 is not
  // 15.
  EXPECT_FALSE(l.exists("FILE.FC")) << "3 branches for 5 ions: no force constants";
}

TEST(CastepReader, PlacesIonsInTheFrameOfTheCellVectorsAsPrinted) {
  // a points along y and b along -x: the eigenvectors are given in this frame, so the ions must
  // be too (an "a along x" frame would turn the molecule against its displacements).
  Loader l;
  ASSERT_TRUE(l.load(data("turned_cell.phonon")).loaded);
  const MoleculeModel& m = l.model;
  // Ion 1 at (0, 1.5, 0) and ion 2 at (-1.5, 0, 1.5) in Å. Row 0 and column 0 are unused, to match
  // the model's 1-based indexing.
  const float expected[3][4] = {{}, {0, 0.0f, 1.5f, 0.0f}, {0, -1.5f, 0.0f, 1.5f}};
  for (int i = 1; i <= 2; ++i)
    for (int a = 1; a <= 3; ++a)
      EXPECT_NEAR(m.Coords[i][a] + m.Centroid[a], expected[i][a], 2e-6) << i << " " << a;
  EXPECT_EQ(m.AtomSymbol[1], "Na");
  EXPECT_EQ(m.AtomSymbol[2], "Cl");
}

TEST(CastepReader, WritesForceConstantsRebuiltFromTheModesWhenBranchesAreThreeTimesTheIons) {
  Loader l;
  l.user.answers = {"2"};
  ASSERT_TRUE(l.load(data("water_two_vectors.phonon")).loaded);
  const PhononFile p = parsePhonon(data("water_two_vectors.phonon"), 2);
  const std::string fc = l.written("FILE.FC");
  const std::vector<std::string> ls = SplitLines(fc);
  // FILE.FC holds the lower triangle in column blocks of five. Block 1 has rows 1..9 with up to
  // five columns, and block 2 has rows 6..9 of columns 6..9, giving 9 + 4 lines.
  ASSERT_EQ(ls.size(), 9u + 4u) << "rows 1..9 of columns 1..5, rows 6..9 of columns 6..9";
  // Every line feed is matched by a carriage return, so the file uses CRLF line ends.
  EXPECT_EQ(std::count(fc.begin(), fc.end(), '\n'), std::count(fc.begin(), fc.end(), '\r'));
  std::size_t at = 0;
  for (int b = 1; b <= 9; b += 5) {
    for (int row = b; row <= 9; ++row, ++at) {
      const std::string& line = ls[at];
      // Row `row` of the block starting at column b holds columns b..min(row, b+4). Row 3 of block
      // 1 therefore has three fields, and row 9 of block 2 has four.
      const int cols = std::min(row, b + 4) - b + 1;
      ASSERT_EQ(line.size(), 4u + 14u * cols) << line;
      EXPECT_EQ(std::stoi(line.substr(0, 4)), row);
      for (int c = b; c < b + cols; ++c) {
        double sum = 0;
        for (int k = 0; k < 9; ++k) {
          // The eigenvalue is the squared frequency over the scaling constant, with the sign of
          // the frequency kept, so a negative mode contributes negatively.
          double lam = std::pow(p.freq[k] / 1302.828, 2);
          if (p.freq[k] < 0) lam = -lam;
          sum += p.realPart[k][row - 1] * lam * p.realPart[k][c - 1];
        }
        // The expected constant is sqrt(m_row m_col) times the sum over modes of e_row λ e_col,
        // divided by the second constant. It is compared within 2e-6 against the 14-character
        // field.
        const double want =
            std::sqrt(p.masses[(row - 1) / 3] * p.masses[(c - 1) / 3]) * sum / 15.569229;
        const double got = std::stod(line.substr(4 + 14 * (c - b), 14));
        EXPECT_NEAR(got, want, 2e-6) << "row " << row << " column " << c;
      }
    }
  }
}

TEST(CastepReader, TheSMatrixFileLoadsBackWithTheKvatReader) {
  Loader l;
  l.user.answers = {"2"};
  ASSERT_TRUE(l.load(data("water_two_vectors.phonon")).loaded);
  const std::string smatrix = l.written("filef.inp");
  // The S-matrix file starts with three five-wide counts and a CRLF.
  EXPECT_EQ(smatrix.substr(0, 17), "    9    9    3\r\n");

  Loader back;
  // The written S-matrix file is loaded again with the Kvat reader, which must give back the same
  // atoms, positions and frequencies.
  ASSERT_TRUE(back.load(l.out.file("filef.inp"), InputFormatId::Kvat).loaded);
  const MoleculeModel& a = l.model;
  const MoleculeModel& b = back.model;
  ASSERT_EQ(b.AtomCount, a.AtomCount);
  ASSERT_EQ(b.ModeCount, a.ModeCount);
  EXPECT_EQ(b.ModeCountAlt, a.ModeCount);
  for (int i = 1; i <= a.AtomCount; ++i) {
    EXPECT_EQ(b.AtomType[i], a.AtomType[i]);
    EXPECT_EQ(b.AtomSymbol[i], a.AtomSymbol[i]);
    for (int x = 1; x <= 3; ++x)
      EXPECT_NEAR(b.Coords[i][x] + b.Centroid[x], a.Coords[i][x] + a.Centroid[x], 6e-6);
  }
  // The S-matrix file holds the eigenvectors as printed (wave vector 2), not the displacements.
  const PhononFile p = parsePhonon(data("water_two_vectors.phonon"), 2);
  for (int k = 1; k <= a.ModeCount; ++k) {
    EXPECT_NEAR(b.Freq[k], a.Freq[k], 5e-4);
    // The reloaded displacements equal the printed eigenvectors' real parts, not the mass-weighted
    // displacements of the first load.
    for (int r = 1; r <= a.CoordCount; ++r)
      EXPECT_NEAR(b.CartDisp[r][k], p.realPart[k - 1][r - 1], 6e-7);
  }
}

// H-Br, masses 1.00794 and 79.904: the eigenvectors of the dynamical matrix are e = (sqrt(mH/M),
// sqrt(mBr/M)) for a translation and (sqrt(mBr/M), -sqrt(mH/M)) for the stretch, M = mH + mBr.
// Divided by sqrt(m) and scaled to unit length: a translation moves both atoms by 1/sqrt(2); the
// stretch moves H by mBr / sqrt(mH^2 + mBr^2) and Br by -mH / sqrt(mH^2 + mBr^2), so the two
// momenta cancel. The files for the force-field program keep e as printed, byte for byte as
// before the displacements were made Cartesian.
TEST(CastepReader, EigenvectorsDividedBySquareRootsOfTheMassesAreTheDisplacements) {
  Loader l;
  ASSERT_TRUE(l.load(data("hbr_gamma.phonon")).loaded);
  const MoleculeModel& m = l.model;
  // norm is sqrt(1.00794^2 + 79.904^2), about 79.9104, so stretchH is about 0.99992 and stretchBr
  // about -0.012613.
  const double mH = 1.00794, mBr = 79.904, norm = std::hypot(mH, mBr);
  const double stretchH = mBr / norm, stretchBr = -mH / norm, translation = std::sqrt(0.5);
  // Modes 1-3 translations along x, y, z; 4, 5 optical along y, z; 6 the stretch along x.
  const int axisOf[7] = {0, 1, 2, 3, 2, 3, 1};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    for (int i = 1; i <= 2; ++i)
      for (int a = 1; a <= 3; ++a) {
        const double expected = a != axisOf[k] ? 0
                                : k <= 3       ? translation
                                : i == 1       ? stretchH
                                               : stretchBr;
        EXPECT_NEAR(m.CartDisp[3 * (i - 1) + a][k], expected, 3e-7) << "ion " << i << " axis " << a;
      }
  }
  // These two values pin the stretch more tightly: H's x row and Br's x row (row 4) of mode 6.
  EXPECT_NEAR(m.CartDisp[1][6], 0.99992045, 1e-7);
  EXPECT_NEAR(m.CartDisp[4][6], -0.01261338, 1e-7);
  EXPECT_TRUE(m.Periodic);
  EXPECT_EQ(m.PeriodicBasis, "the file's periodic cell");
  // The written files must equal the stored expected copies byte for byte.
  EXPECT_EQ(l.written("filef.inp"), test::ReadFile(data("expected/hbr_gamma.filef.inp")));
  EXPECT_EQ(l.written("FILE.FC"), test::ReadFile(data("expected/hbr_gamma.FILE.FC")));
}

TEST(CastepReader, UnwritableFilesAreWarningsAndTheLoadStillSucceeds) {
  Loader l;
  // The output folder does not exist, so both writes fail.
  l.outputDir = l.out.file("no-such-folder");
  const LoadOutcome o = l.load(data("water_two_vectors.phonon"));
  ASSERT_TRUE(o.loaded);
  int smatrix = 0, fc = 0;
  for (const std::string& w : o.warnings) {
    if (w.find("Cannot write " + l.outputDir + "/filef.inp: ") == 0) ++smatrix;
    if (w.find("Cannot write " + l.outputDir + "/FILE.FC: ") == 0) ++fc;
  }
  EXPECT_EQ(smatrix, 1);
  EXPECT_EQ(fc, 1);
  EXPECT_EQ(l.model.AtomCount, 3);
}

TEST(CastepReader, BrokenFixturesEndTheLoadNamingWhatAndWhere) {
  struct Case {
    const char* file;
    const char* answer;
    const char* where;
    const char* phrase;
  };
  // Each case names a broken fixture, the wave vector to answer, the ":line: " that must follow
  // the file name, and a phrase of the error. The missing-vector case gives only ":" because it
  // fails at end of file.
  const Case cases[] = {
      {"mode_number_beyond_branches.phonon", "1",
       ":21: ", "mode number 7 is outside the 6 branches"},
      {"no_cell.phonon", "1", ":7: ", "expected the unit cell vectors before this line"},
      {"no_ion_count.phonon", "1", ":10: ", "expected a positive number of ions"},
      {"bad_mass.phonon", "1", ":13: ", "expected a number for the mass of ion 2, found"},
      {"missing_wave_vector.phonon", "3", ":", "end of file: wave vector 3"},
      // Lines out of place: their own numbers tell, before a value lands on another ion or mode.
      {"ion_lines_swapped.phonon", "1", ":12: ", "expected the line of ion 1 of 2, found ion 2"},
      {"ion_count_short.phonon", "1", ":13: ",
       "expected the end of the ion list after the 1 ions that \" Number of ions\" counts"},
      {"frequency_line_repeated.phonon", "1", ":17: ",
       "mode number 1 appears twice among the frequencies of wave vector 1 (first on line 16)"},
      {"branch_count_short.phonon", "1",
       ":21: ", "expected the eigenvector headings after the 5 frequency lines of wave vector 1"},
      {"eigenvector_lines_swapped.phonon", "1",
       ":24: ", "expected the eigenvector line of mode 1 ion 1, found mode 1 ion 2"},
      {"eigenvector_line_mode_9_ion_7.phonon", "1",
       ":27: ", "expected the eigenvector line of mode 2 ion 2, found mode 9 ion 7"},
  };
  for (const Case& c : cases) {
    Loader l;
    l.user.answers = {c.answer};
    try {
      l.load(data(std::string("bad/") + c.file));
      ADD_FAILURE() << c.file << " loaded";
    } catch (const LoadError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(std::string(c.file) + c.where), std::string::npos) << what;
      EXPECT_NE(what.find(c.phrase), std::string::npos) << what;
    }
    // A refused load leaves the empty model and writes no S-matrix file.
    EXPECT_EQ(l.model.AtomCount, 0) << c.file;
    EXPECT_FALSE(l.exists("filef.inp")) << c.file;
  }
}

// The section a file cut after `kept` whole lines of water_two_vectors.phonon (vector 2) ends in.
std::string sectionCutShort(std::size_t kept) {
  if (kept < 7 || kept == 10) return "no \" Fractional Co-ordinates\" line";
  if (kept < 10) return "the file ends inside the unit cell vectors";
  // For example, keeping 12 lines keeps ion 1 only, so the message names ion 2.
  if (kept < 14) return "the file ends inside the ion list, at ion " + std::to_string(kept - 10);
  if (kept < 55) return "end of file: wave vector 2";
  if (kept < 64)
    return "the file ends inside the frequencies of wave vector 2, at line " +
           std::to_string(kept - 54);
  if (kept < 66) return "the file ends inside the eigenvector headings";
  return "the file ends inside the eigenvectors of wave vector 2";
}

TEST(CastepReader, FilesCutShortAnywhereEndTheLoadNamingTheSection) {
  const std::vector<std::string> ls = SplitLines(test::ReadFile(data("water_two_vectors.phonon")));
  // The cut positions in sectionCutShort hold only for this 93-line fixture.
  ASSERT_EQ(ls.size(), 93u);
  // Every cut short of the whole file must fail, naming its section, and leave the model empty.
  for (std::size_t kept = 0; kept < ls.size(); ++kept) {
    Loader l;
    l.user.answers = {"2"};
    try {
      l.loadText(JoinLines(ls, kept));
      ADD_FAILURE() << "cut after " << kept << " lines loaded";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(sectionCutShort(kept)), std::string::npos)
          << "cut after " << kept << " lines: " << e.what();
    }
    EXPECT_EQ(l.model.AtomCount, 0);
  }
  // Cut inside a line: an ion line and the last eigenvector record lose their end.
  for (std::size_t line : {12u, 92u}) {
    Loader l;
    l.user.answers = {"2"};
    const std::string text = JoinLines(ls, line) + ls[line].substr(0, ls[line].size() / 2);
    EXPECT_THROW(l.loadText(text), LoadError) << "line " << line + 1;
  }
}

TEST(CastepReader, GarbageLinesInsideABlockEndTheLoad) {
  const std::vector<std::string> ls = SplitLines(test::ReadFile(data("water_two_vectors.phonon")));
  struct Case {
    std::size_t before;  // 0-based line the garbage goes before
    const char* phrase;  // "" when the line is harmless
  };
  // Garbage goes before the given 0-based line. Lines that are only scanned for keywords tolerate
  // it, while a line inside a counted block must fail with the named field.
  const Case cases[] = {
      {1, ""},                                              // header lines are scanned, not parsed
      {8, "expected a number for cell vector b"},           // inside the cell vectors
      {12, "expected an integer for the number of ion 2"},  // inside the ion list
      {15, ""},                                             // between the blocks
      {56, "expected an integer for the mode number"},      // among the frequencies
      {65, "expected an integer for the mode number of mode 1 ion 1"},  // in the headings
      {70, "expected an integer for the mode number of mode 2 ion 2"},  // among the eigenvectors
  };
  for (const Case& c : cases) {
    std::vector<std::string> bad = ls;
    bad.insert(bad.begin() + static_cast<long>(c.before), "garbage 1.0 here");
    Loader l;
    l.user.answers = {"2"};
    if (std::string(c.phrase).empty()) {
      EXPECT_TRUE(l.loadText(JoinLines(bad, bad.size())).loaded) << c.before;
      continue;
    }
    try {
      l.loadText(JoinLines(bad, bad.size()));
      ADD_FAILURE() << "garbage before line " << c.before << " loaded";
    } catch (const LoadError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.phrase), std::string::npos) << c.before << ": " << what;
    }
  }
}

TEST(CastepReader, EmptyAndForeignFilesAreRefused) {
  // An empty text, a one-byte text, a short numeric text and a CP2K output. None has the
  // "Fractional Co-ordinates" line, so all must be refused for that reason.
  const std::string foreign[] = {
      "", "\x1a", "   3   3   1\n 6 0 0 0\n",
      test::ReadFile(test::SourceDir() + "/tests/data/cp2k/water_nine_modes.out")};
  for (const std::string& text : foreign) {
    Loader l;
    try {
      l.loadText(text);
      ADD_FAILURE() << "loaded: " << text.substr(0, 40);
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find("no \" Fractional Co-ordinates\" line was found"),
                std::string::npos)
          << e.what();
    }
  }
}

TEST(CastepReader, AHugeHeaderOnATinyFileIsRefusedBeforeSizing) {
  Loader l;
  // The header claims 99999 ions and branches, but only one ion line follows. The reader must
  // refuse on the counts before it sizes anything for them.
  const std::string text =
      " Number of ions       99999\n Number of branches   99999\n Unit cell vectors (A)\n 1 0 0\n"
      " 0 1 0\n 0 0 1\n Fractional Co-ordinates\n 1 0 0 0   H   1.0\n";
  try {
    l.loadText(text);
    ADD_FAILURE() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("99999 ions and 99999 branches cannot fit"),
              std::string::npos)
        << e.what();
  }
}

TEST(CastepReader, CountsWiderThanTheirColumnsAreReadWhole) {
  // Right-aligned in column 25, four-digit counts start in column 22, before the usual field.
  struct Case {
    int ions, branches;
  };
  // The first case has 1000 ions and 3 branches; the second has 1 ion and 1002 branches. Both use
  // four-digit counts and a single q-pt block numbered 1200.
  for (const Case c : {Case{1000, 3}, Case{1, 1002}}) {
    char head[200];
    std::snprintf(head, sizeof head,
                  " Number of ions %9d\n Number of branches%6d\n Number of wavevectors 1200\n",
                  c.ions, c.branches);
    std::string text =
        std::string(head) +
        " Unit cell vectors (A)\n 40 0 0\n 0 40 0\n 0 0 40\n Fractional Co-ordinates\n";
    for (int i = 1; i <= c.ions; ++i)
      text +=
          "  " + std::to_string(i) + "  0.0 0.0 " + std::to_string(i / 1000.0) + "   H   1.00794\n";
    text += "     q-pt= 1200    0.5 0.5 0.5   1.0\n";
    for (int k = 1; k <= c.branches; ++k)
      text += "  " + std::to_string(k) + "  " + std::to_string(k) + ".5\n";
    text += " Phonon Eigenvectors\nMode Ion X Y Z\n";
    for (int k = 1; k <= c.branches; ++k)
      for (int i = 1; i <= c.ions; ++i)
        text += std::to_string(k) + " " + std::to_string(i) + " 0.5 0 0 0 0.25 0\n";
    Loader l;
    l.user.answers = {"1200"};
    ASSERT_TRUE(l.loadText(text).loaded) << c.ions;
    EXPECT_EQ(l.user.titles[0], "1200 wave vectors found");
    EXPECT_EQ(l.model.AtomCount, c.ions);
    EXPECT_EQ(l.model.ModeCount, c.branches);
    EXPECT_EQ(l.model.Freq[c.branches], c.branches + 0.5f);
    // Every ion an H moving along (0.5, 0, 0.25): the mode scaled to unit length.
    EXPECT_NEAR(l.model.CartDisp[3 * c.ions][c.branches], 0.25 / std::sqrt(c.ions * 0.3125), 1e-7);
  }
}

// Real CASTEP files.
struct CorpusCase {
  const char* file;
  int vector;
};

// Parameterised over real CASTEP files and the wave vector to answer.
class CastepCorpus : public testing::TestWithParam<CorpusCase> {};

TEST_P(CastepCorpus, LoadsEveryFrequencyAndDisplacementOfTheChosenWaveVector) {
  const std::string dir = test::CorpusDir();
  // The test is skipped, not failed, when no corpus folder is available.
  if (dir.empty()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
  const std::string path = dir + "/" + GetParam().file;
  Loader l;
  l.user.answers = {std::to_string(GetParam().vector)};
  const LoadOutcome o = l.load(path);
  ASSERT_TRUE(o.loaded);
  EXPECT_TRUE(o.warnings.empty());
  const PhononFile p = parsePhonon(path, GetParam().vector);
  double shift[3];
  centroid(l.model, shift);
  expectModelMatches(l.model, p, shift);
  for (int i = 1; i <= p.ions; ++i) {
    std::string sym = p.symbols[i - 1];
    // Symbols of one letter are expected with a leading space, as the reader pads them.
    if (sym.size() == 1) sym = " " + sym;
    EXPECT_EQ(l.model.AtomSymbol[i], sym);
  }
  EXPECT_TRUE(l.exists("filef.inp"));
  EXPECT_TRUE(l.exists("FILE.FC")) << "6 branches for 2 ions";
}

// MgO at the gamma point, and a nine-point silicon file read at its first, fifth and ninth wave
// vectors.
INSTANTIATE_TEST_SUITE_P(RealFiles, CastepCorpus,
                         testing::Values(CorpusCase{"castep61_MgO_gamma.phonon", 1},
                                         CorpusCase{"castep_Si2-sc-skew_9q.phonon", 1},
                                         CorpusCase{"castep_Si2-sc-skew_9q.phonon", 5},
                                         CorpusCase{"castep_Si2-sc-skew_9q.phonon", 9}));

}  // namespace
}  // namespace nmv
