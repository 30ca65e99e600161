// phonopy reader through the load pipeline: the corpus mesh, band.yaml with several wave
// vectors, qpoints.yaml with its structure beside it, old-style files and broken input.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "load/load_pipeline.h"
#include "model/errors.h"
#include "tests/readers/reader_test_support.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

using test::SplitLines;

// Converts THz to cm**-1 by dividing 1e12 Hz by the speed of light in cm/s, so 1 THz is about
// 33.3564 cm**-1.
constexpr double kThzToWavenumber = 1e12 / 29979245800.0;

using test::ScriptedDialog;

using Loader = test::PipelineLoader<InputFormatId::Phonopy, ScriptedDialog>;

std::string data(const std::string& name) {
  return test::DataFile("phonopy/" + name);
}

// The numbers of a line's flow list "[ a, b, c ]" (up to a comment).
std::vector<double> listNumbers(const std::string& line) {
  // Anything from " #" on is a comment and is dropped. Without a '[' the result is empty. Commas
  // and the closing bracket become spaces, and reading stops at the first token that is not a
  // number. For example, "- [ 0.5, -0.0 ] # x" gives {0.5, -0.0}.
  std::string s = line.substr(0, line.find(" #"));
  const std::size_t open = s.find('[');
  s = open == std::string::npos ? "" : s.substr(open + 1);
  for (char& c : s)
    if (c == ',' || c == ']') c = ' ';
  std::vector<double> out;
  std::istringstream in(s);
  for (double v; in >> v;) out.push_back(v);
  return out;
}

double valueAfterColon(const std::string& line) {
  // stod skips leading spaces and throws if no number follows. With no colon, find returns npos,
  // and npos + 1 wraps to 0, so the whole line is read.
  return std::stod(line.substr(line.find(':') + 1));
}

// What a phonopy file says, parsed here independently of the reader: the structure from
// `structurePath` (its first "lattice:" and atom list), the bands of wave vector `q` from `path`.
struct PhonopyFile {
  double lattice[3][3] = {};
  std::vector<std::array<double, 3>> frac;
  std::vector<std::string> symbols;
  std::vector<double> masses;
  std::vector<double> thz;                    // [band - 1]
  std::vector<std::vector<double>> realPart;  // [band - 1][3 (atom - 1) + axis]
};

// The structure pass keeps the first lattice and the first atom list of structurePath. The band
// pass keeps the bands of the q-th wave vector of path, counting from 1. Passing the same path
// twice reads a file that holds both.
PhonopyFile parsePhonopy(const std::string& structurePath, const std::string& path, int q) {
  PhonopyFile p;
  const std::vector<std::string> st = SplitLines(test::ReadFile(structurePath));
  bool latticeDone = false, atomsDone = false;
  for (std::size_t i = 0; i < st.size(); ++i) {
    // t is the line without its leading spaces. An all-blank line gives an empty t.
    const std::string t = st[i].substr(st[i].find_first_not_of(' ') == std::string::npos
                                           ? st[i].size()
                                           : st[i].find_first_not_of(' '));
    if (t == "lattice:" && !latticeDone) {
      for (int v = 0; v < 3; ++v) {
        // The three lattice vectors are on the three lines after "lattice:", one vector per line.
        const std::vector<double> r = listNumbers(st[i + 1 + v]);
        for (int k = 0; k < 3; ++k) p.lattice[v][k] = r.at(k);
      }
      latticeDone = true;
    }
    if (atomsDone) continue;
    // Old-style files mark positions with "position:", newer ones with "coordinates:". Both are
    // accepted below.
    if (t.rfind("- symbol:", 0) == 0) {
      std::istringstream s(t.substr(9));
      std::string sym;
      s >> sym;
      p.symbols.push_back(sym);
    }
    if (t.rfind("coordinates:", 0) == 0 || t.rfind("position:", 0) == 0) {
      const std::vector<double> r = listNumbers(t);
      p.frac.push_back({r.at(0), r.at(1), r.at(2)});
    }
    if (t.rfind("mass:", 0) == 0) p.masses.push_back(valueAfterColon(t));
    // The first atom list only (phonopy.yaml lists the primitive cell first).
    if (!p.masses.empty() && t.find(':') != std::string::npos && t.rfind("- symbol:", 0) != 0 &&
        t.rfind("coordinates:", 0) != 0 && t.rfind("position:", 0) != 0 && t.rfind("mass:", 0) != 0)
      atomsDone = true;
  }
  const std::vector<std::string> ls = SplitLines(test::ReadFile(path));
  int seen = 0;
  for (const std::string& l : ls) {
    // seen counts wave vectors. Lines before the first one have seen = 0 and are never taken,
    // since q is at least 1.
    if (l.rfind("- q-position:", 0) == 0) ++seen;
    if (seen != q) continue;
    // A frequency line starts a band. Each following row adds its real part, the first number, to
    // that band. Rows come three per atom, in atom order.
    if (l.rfind("    frequency:", 0) == 0) {
      p.thz.push_back(valueAfterColon(l));
      p.realPart.emplace_back();
    }
    if (l.rfind("      - [", 0) == 0) p.realPart.back().push_back(listNumbers(l).at(0));
  }
  return p;
}

// Checks everything the reader takes from the file against the independent parse.
void expectModelMatches(const MoleculeModel& m, const PhonopyFile& p, double unit = 1.0) {
  // The atom count comes from the symbols, and each band must have 3n frequencies and 3n rows.
  const int n = static_cast<int>(p.symbols.size());
  ASSERT_GT(n, 0);
  ASSERT_EQ(m.AtomCount, n);
  ASSERT_EQ(m.ModeCount, 3 * n);
  ASSERT_EQ(p.thz.size(), static_cast<std::size_t>(3 * n));
  for (int k = 1; k <= 3 * n; ++k) {
    // The file's THz value times the conversion factor, cast to float, must equal the stored
    // frequency exactly.
    EXPECT_EQ(m.Freq[k], static_cast<float>(p.thz[k - 1] * kThzToWavenumber)) << "band " << k;
    ASSERT_EQ(p.realPart[k - 1].size(), static_cast<std::size_t>(3 * n));
    // The eigenvector divided by the square roots of the masses, scaled to unit length.
    std::vector<double> d(3 * n);
    double length2 = 0;
    for (int r = 0; r < 3 * n; ++r) {
      // The mass goes through float first, the precision of AtomMass, so the expected value
      // follows the same rounding.
      d[r] = p.realPart[k - 1][r] /
             std::sqrt(static_cast<double>(static_cast<float>(p.masses[r / 3])));
      length2 += d[r] * d[r];
    }
    for (int r = 1; r <= 3 * n; ++r)
      EXPECT_NEAR(m.CartDisp[r][k], d[r - 1] / std::sqrt(length2), 2e-7)
          << "band " << k << " row " << r;
    // A phonopy file gives no IR data, so the intensity is NaN and the strength 0.
    EXPECT_TRUE(std::isnan(m.IrIntensity[k]));
    EXPECT_EQ(m.DipStrength[k], 0.0f);
  }
  for (int i = 1; i <= n; ++i) {
    // One-letter symbols get a leading space to fill two characters, for example "H" becomes " H".
    // Two-letter symbols stay as they are.
    EXPECT_EQ(m.AtomSymbol[i], (p.symbols[i - 1].size() == 1 ? " " : "") + p.symbols[i - 1]);
    EXPECT_EQ(m.AtomMass[i], static_cast<float>(p.masses[i - 1]));
    for (int a = 0; a < 3; ++a) {
      double x = 0;
      // The Cartesian coordinate along axis a is the sum of the fractional coordinates times
      // component a of each lattice vector. unit then scales the result, as in the Bohr cases.
      for (int v = 0; v < 3; ++v) x += p.frac[i - 1][v] * p.lattice[v][a];
      EXPECT_NEAR(test::ReadCoord(m, i, a + 1), unit * x, 2e-5) << "atom " << i << " axis " << a;
    }
  }
}

TEST(PhonopyReader, CorpusMeshLoadsWithAllItsNumbers) {
  const std::string dir = test::CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
  const std::string path = dir + "/phonopy_benzonitrile_mesh.yaml";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
  Loader l;
  ASSERT_TRUE(l.load(path).loaded);
  // A mesh with a single wave vector asks no question, so no dialog title is recorded.
  EXPECT_TRUE(l.user.titles.empty()) << "one wave vector leaves nothing to choose";
  const MoleculeModel& m = l.model;
  expectModelMatches(m, parsePhonopy(path, path, 1));
  // Against the file's own text.
  EXPECT_EQ(m.AtomCount, 13);
  EXPECT_EQ(m.ModeCount, 39);
  EXPECT_EQ(m.AtomType[1], 6);
  EXPECT_EQ(m.AtomType[13], 7);
  EXPECT_EQ(m.AtomSymbol[8], " H");
  EXPECT_EQ(m.AtomMass[13], 14.0067f);
  // The file's tiny negative THz value, converted, stays negative.
  EXPECT_FLOAT_EQ(m.Freq[1], static_cast<float>(-0.0000010718 * 33.35640951981520));
  EXPECT_NEAR(m.Freq[39], 93.9337993864 * 33.35641, 1e-3);
  // The printed eigenvectors 0.34127931785903 (atom 1, C, x) and 0.00072100179032 (atom 13, N,
  // y) of bands 1 and 39, divided by sqrt(m) and scaled with the rest of their band.
  EXPECT_TRUE(m.Periodic);
  EXPECT_EQ(m.PeriodicBasis, "the file's periodic lattice");
  // This is atom 1's fractional x times the lattice length 19.31773.
  EXPECT_NEAR(test::ReadCoord(m, 1, 1), 0.436831817632891 * 19.317730000000001, 1e-5);
  EXPECT_EQ(l.form.Edit3, "39");
  EXPECT_EQ(l.form.Label2, "13 atoms");
  EXPECT_FALSE(l.exists("filef.inp")) << "phonopy loads leave no KVAT files";
}

TEST(PhonopyReader, BandYamlGivesTheWaveVectorChosen) {
  struct Case {
    std::vector<std::string> answers;
    int q;
  };
  // No answers takes the default "1", and " 3 " is read as 3 despite its spaces. Every case is
  // asked once, with the default "1".
  const Case cases[] = {{{}, 1}, {{"1"}, 1}, {{"2"}, 2}, {{" 3 "}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.q);
    Loader l;
    l.user.answers = c.answers;
    const LoadOutcome o = l.load(data("band.yaml"));
    ASSERT_TRUE(o.loaded);
    EXPECT_TRUE(o.warnings.empty());
    ASSERT_EQ(l.user.titles.size(), 1u);
    EXPECT_EQ(l.user.titles[0], "3 wave vectors found");
    EXPECT_EQ(l.user.prompts[0], "Input the required vector:");
    EXPECT_EQ(l.user.defaults[0], "1");
    EXPECT_TRUE(l.user.messages.empty());
    expectModelMatches(l.model, parsePhonopy(data("band.yaml"), data("band.yaml"), c.q));
    EXPECT_EQ(l.model.AtomType[1], 8);
    EXPECT_EQ(l.model.AtomType[2], 1);
    EXPECT_LT(l.model.Freq[1], 0.0f) << "an imaginary mode stays negative";
    EXPECT_EQ(l.form.Edit3, "9");
    // Each hydrogen is bonded to the oxygen, so atom 1 has two neighbours.
    EXPECT_EQ(l.model.NeighbourCount[1], 2) << "O-H bonds";
  }
}

TEST(PhonopyReader, WaveVectorAnswersOutsideTheFileEndTheLoad) {
  struct Case {
    const char* answer;
    const char* phrase;
  };
  // An empty string is refused, while an empty answer list takes the default. The range is 1 to 3,
  // so 0 and 4 are refused too.
  const Case cases[] = {
      {"x", "whole number, found \"x\""},
      {"", "whole number, found \"\""},
      {"0", "wave vector 0 is not in the file, which has 3 wave vectors (1..3)"},
      {"4", "wave vector 4 is not in the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Loader l;
    l.user.answers = {c.answer};
    try {
      l.load(data("band.yaml"));
      // This line is reached only when load returns instead of throwing.
      ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << e.what();
      // The message starts with the file's path and a colon.
      EXPECT_EQ(std::string(e.what()).rfind(data("band.yaml") + ":", 0), 0u) << e.what();
    }
    // A refused load leaves the model empty.
    EXPECT_EQ(l.model.AtomCount, 0);
  }
}

TEST(PhonopyReader, QpointsYamlTakesItsStructureFromPhonopyYamlBesideIt) {
  for (const int q : {1, 2}) {
    SCOPED_TRACE(q);
    Loader l;
    l.user.answers = {std::to_string(q)};
    ASSERT_TRUE(l.load(data("qpoints/qpoints.yaml")).loaded);
    // The structure comes from phonopy.yaml in the same folder, while the two wave vectors come
    // from qpoints.yaml.
    EXPECT_EQ(l.user.titles, std::vector<std::string>{"2 wave vectors found"});
    expectModelMatches(l.model,
                       parsePhonopy(data("qpoints/phonopy.yaml"), data("qpoints/qpoints.yaml"), q));
  }
}

TEST(PhonopyReader, OldStyleAtomsListGivesTheSameModel) {
  Loader old, current;
  ASSERT_TRUE(old.load(data("old_style.yaml")).loaded);
  ASSERT_TRUE(current.load(data("band.yaml")).loaded);
  expectModelMatches(old.model, parsePhonopy(data("old_style.yaml"), data("old_style.yaml"), 1));
  // The old-style file must give the band.yaml displacements and coordinates bit for bit.
  for (int r = 1; r <= 9; ++r)
    for (int k = 1; k <= 9; ++k) ASSERT_EQ(old.model.CartDisp[r][k], current.model.CartDisp[r][k]);
  for (int i = 1; i <= 3; ++i)
    for (int a = 1; a <= 3; ++a) EXPECT_EQ(old.model.Coords[i][a], current.model.Coords[i][a]);
}

std::string textOf(const std::string& name) {
  return test::ReadFile(data(name));
}

TEST(PhonopyReader, RowsInOtherNumberFormsReadAlike) {
  const std::string band = textOf("band.yaml");
  const std::string row = "      - [  0.03576575557042,  0.00000000000000 ]";
  Loader clean;
  ASSERT_TRUE(clean.load(data("band.yaml")).loaded);
  // An exponent with a trailing comment, explicit signs with extra zeros, no spaces, and dots with
  // no digit on one side all replace the one row. Each must give exactly the clean displacements.
  for (const char* other : {"      - [ 3.576575557042e-2, 0.0 ]  # exponent",
                            "      - [ +0.035765755570420000, -0.000000000000000000 ]",
                            "      - [0.03576575557042,0]", "      - [ .03576575557042, 0. ]"}) {
    SCOPED_TRACE(other);
    Loader l;
    ASSERT_TRUE(l.loadText(test::Replaced(band, row, other)).loaded);
    for (int r = 1; r <= 9; ++r)
      for (int k = 1; k <= 9; ++k) ASSERT_EQ(l.model.CartDisp[r][k], clean.model.CartDisp[r][k]);
  }
}

// Writes `files` (name, text) into a fresh folder and loads the first.
LoadOutcome loadFolder(Loader& l, const std::vector<std::pair<std::string, std::string>>& files) {
  // The files are written into the loader's own out folder, and only the first is loaded. The
  // others must sit beside it.
  for (const auto& [name, text] : files) test::WriteFile(l.out.file(name), text);
  return l.load(l.out.file(files.front().first));
}

TEST(PhonopyReader, VariantsOfTheStructure) {
  const std::string band = textOf("band.yaml");
  const PhonopyFile p = parsePhonopy(data("band.yaml"), data("band.yaml"), 1);
  {
    SCOPED_TRACE("lengths in Bohr");
    Loader l;
    ASSERT_TRUE(
        l.loadText(test::Replaced(band, "length_unit: angstrom", "length_unit: au")).loaded);
    expectModelMatches(l.model, p, 0.529177210903);
  }
  {
    SCOPED_TRACE("no nqpoint: the first wave vector without a question");
    Loader l;
    // Without nqpoint, the first wave vector is taken and no question is asked.
    ASSERT_TRUE(l.loadText(test::Replaced(band, "nqpoint: 3\n", "")).loaded);
    EXPECT_TRUE(l.user.titles.empty());
    expectModelMatches(l.model, p);
  }
  {
    SCOPED_TRACE("old phonopy_disp.yaml beside a qpoints.yaml, lengths in Bohr");
    const std::string old = textOf("old_style.yaml");
    // The old file's structure, from "natom:" up to but not including "phonon:", goes under a Bohr
    // length unit and ahead of a displacements list, the shape of an old phonopy_disp.yaml.
    std::string disp = "physical_unit:\n  length: \"au\"\n" +
                       old.substr(old.find("natom:"), old.find("phonon:") - old.find("natom:")) +
                       "displacements:\n- atom: 1\n  direction: [ 1, 0, 0 ]\n";
    Loader l;
    ASSERT_TRUE(loadFolder(l, {{"qpoints.yaml", textOf("qpoints/qpoints.yaml")},
                               {"phonopy_disp.yaml", disp}})
                    .loaded);
    // The structure comes from old_style.yaml, scaled from Bohr, and the bands come from the first
    // wave vector of qpoints.yaml.
    expectModelMatches(l.model,
                       parsePhonopy(data("old_style.yaml"), data("qpoints/qpoints.yaml"), 1),
                       0.529177210903);
  }
}

TEST(PhonopyReader, BrokenFilesAreRefusedWithTheirLine) {
  struct Case {
    const char* name;
    std::string path;  // a fixture, or
    std::string text;  // an input written by the test
    int line;          // the line the message names
    const char* phrase;
  };
  const std::string band = textOf("band.yaml");
  const std::vector<std::string> bandLines = SplitLines(band);
  const int q1 = test::LineOf(bandLines, "- q-position:");
  const int q2 = test::LineOf(bandLines, "- q-position:", q1 + 1);
  const int band9 = test::LineOf(bandLines, "  - # 9", q1);
  // A tenth band at the end of the first wave vector, before its blank line; or its ninth
  // band left out, so that the second wave vector follows the eighth.
  std::string extraBand = band;
  // blank is the start of the blank line after the first wave vector's last row. Inserting there
  // places the tenth band after the ninth.
  const std::size_t blank = band.find("\n\n- q-position") + 1;
  extraBand.insert(blank, "  - # 10\n    frequency: 1.0\n");
  const std::size_t nine = band.find("  - # 9\n");
  // Everything from band 9's heading up to the blank line is dropped, so the second wave vector
  // follows band 8.
  const std::string missingBand = band.substr(0, nine) + band.substr(blank);
  const int badNumberLine =
      test::LineOf(SplitLines(textOf("bad/bad_number.yaml")), "      - [  0.03576575557042x");
  // The cut file ends inside an eigenvector, so its error names its last line.
  const int cutLines = static_cast<int>(SplitLines(textOf("bad/cut_in_eigenvector.yaml")).size());
  // After the two inserted lines, the old blank line moves down two places and "  - # 10" sits at
  // q2 - 1. With band 9 removed, the blank line takes band 9's place and the second q-position
  // sits at band9 + 1. A line of 0 means no line is checked, because no phonon list exists to
  // point into.
  const std::vector<Case> cases = {
      {"NoEigenvectors", data("bad/mesh_without_eigenvectors.yaml"), "",
       test::LineOf(SplitLines(textOf("bad/mesh_without_eigenvectors.yaml")), "- q-position:"),
       "the file has no eigenvectors"},
      {"QpointsAlone", data("bad/qpoints_without_structure.yaml"), "",
       test::LineOf(SplitLines(textOf("bad/qpoints_without_structure.yaml")), "phonon:"),
       "neither phonopy.yaml nor phonopy_disp.yaml is beside it"},
      {"CutInEigenvector", data("bad/cut_in_eigenvector.yaml"), "", cutLines,
       "the file ends early: expected three rows (x, y, z) for atom 2 in the eigenvector of band "
       "5 of wave vector 1, found 2"},
      {"BadNumber", data("bad/bad_number.yaml"), "", badNumberLine,
       ":12: expected a number for Re y of atom 2 in the eigenvector of band 3 of wave vector 1, "
       "found \"0.03576575557042x\""},
      {"BadMass", "", test::Replaced(band, "mass: 1.007940", "mass: 1,007940"),
       test::LineOf(bandLines, "  mass: 1.007940"), "expected a number for the mass of atom 2"},
      {"UnknownElement", "", test::Replaced(band, "symbol: O ", "symbol: Qq"),
       test::LineOf(bandLines, "- symbol: O"), "expected the element symbol of atom 1"},
      {"TooFewAtoms", "", test::Replaced(band, "natom:    3", "natom:    4"),
       test::LineOf(bandLines, "points:"), "expected 4 atoms (\"natom\")"},
      {"ExtraBand", "", extraBand, q2 - 1,
       "expected 9 bands (3 x natom) at wave vector 1, found more"},
      {"MissingBand", "", missingBand, band9 + 1,
       "expected 9 bands (3 x natom) at wave vector 1, found 8"},
      {"FourthRow", "",
       test::Replaced(band, "    - # atom 2\n", "    - # atom 2\n      - [ 0.1, 0.0 ]\n"),
       test::LineOf(bandLines, "    - # atom 3", q1), "found a fourth"},
      {"NoPhononList", "", band.substr(0, band.find("phonon:")), 0,
       "no \"phonon:\" line (the list of wave vectors) was found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The written cases go through WriteWorkInput, so their message starts with that file's path.
    const std::string path = c.path.empty() ? test::WriteWorkInput(c.text) : c.path;
    const std::string msg = test::Refusal(path, InputFormatId::Phonopy);
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << msg;
    if (c.line > 0) {
      // The message must begin with "path:line:" for the expected line.
      EXPECT_EQ(msg.rfind(path + ":" + std::to_string(c.line) + ":", 0), 0u) << msg;
    }
  }
}

TEST(PhonopyReader, EveryCutInsideTheChosenWaveVectorIsRefused) {
  const std::vector<std::string> lines = SplitLines(textOf("band.yaml"));
  const int from = test::LineOf(lines, "- q-position:");
  const int to = test::LineOf(lines, "- q-position:", from + 1) - 1;  // its blank line
  // Every cut from the first q-position up to two lines before the blank line leaves the chosen
  // wave vector incomplete, and each must be refused with an "expected" message.
  for (int cut = from; cut < to - 1; ++cut) {
    const std::string msg = test::RefusalOfText(
        test::JoinLines(lines, static_cast<std::size_t>(cut)), InputFormatId::Phonopy);
    EXPECT_NE(msg.find("expected"), std::string::npos) << "cut after line " << cut << ": " << msg;
  }
  test::Loaded l;
  // Cut at to - 1, the first wave vector is whole and the load succeeds, even though the later
  // wave vectors are gone.
  test::LoadText(l, test::JoinLines(lines, static_cast<std::size_t>(to - 1)),
                 InputFormatId::Phonopy);
  EXPECT_TRUE(l.outcome.loaded);
}

// A gamma-point mesh.yaml of H-Br (masses 1.00794 and 79.904, M their sum): a translation's
// eigenvector is (sqrt(mH/M), sqrt(mBr/M)) along its axis, the stretch's (sqrt(mBr/M),
// -sqrt(mH/M)) along x. Divided by sqrt(m) and scaled to unit length, a translation moves both
// atoms by 1/sqrt(2), and the stretch moves H by mBr / sqrt(mH^2 + mBr^2) and Br by
// -mH / sqrt(mH^2 + mBr^2): the two momenta cancel.
TEST(PhonopyReader, EigenvectorsDividedBySquareRootsOfTheMassesAreTheDisplacements) {
  const double mH = 1.00794, mBr = 79.904, total = mH + mBr;
  // These are the components of the mass-weighted eigenvectors: translations use (light, heavy)
  // and the stretch uses (heavy, -light).
  const double light = std::sqrt(mH / total), heavy = std::sqrt(mBr / total);
  std::string text =
      "nqpoint: 1\nnatom: 2\nlattice:\n- [ 6.0, 0.0, 0.0 ]\n- [ 0.0, 6.0, 0.0 ]\n"
      "- [ 0.0, 0.0, 6.0 ]\npoints:\n- symbol: H\n  coordinates: [ 0.0, 0.0, 0.0 ]\n"
      "  mass: 1.00794\n- symbol: Br\n  coordinates: [ 0.236, 0.0, 0.0 ]\n  mass: 79.904\n\n"
      "phonon:\n- q-position: [ 0.0, 0.0, 0.0 ]\n  band:\n";
  // Bands 1-3 the translations along x, y, z; 4, 5 optical along y, z; 6 the stretch along x.
  const int axisOf[7] = {0, 0, 1, 2, 1, 2, 0};
  for (int k = 1; k <= 6; ++k) {
    text += "  - # " + std::to_string(k) + "\n    frequency: " + (k <= 3 ? "0.0" : "12.5") +
            "\n    eigenvector:\n";
    for (int i = 0; i < 2; ++i) {
      text += "    - # atom " + std::to_string(i + 1) + "\n";
      // The optical bands 4 and 5 use the same (heavy, -light) components as the stretch, only
      // along y and z.
      const double e = k <= 3 ? (i == 0 ? light : heavy) : (i == 0 ? heavy : -light);
      for (int a = 0; a < 3; ++a) {
        char row[64];
        // Each atom gets three rows, and only the band's own axis holds a value other than zero.
        std::snprintf(row, sizeof row, "      - [ %.14f, 0.0 ]\n", a == axisOf[k] ? e : 0.0);
        text += row;
      }
    }
  }
  Loader l;
  ASSERT_TRUE(l.loadText(text).loaded);
  const MoleculeModel& m = l.model;
  const double norm = std::hypot(mH, mBr);
  for (int k = 1; k <= 6; ++k)
    for (int i = 1; i <= 2; ++i)
      for (int a = 1; a <= 3; ++a) {
        // A translation gives light / sqrt(mH) = heavy / sqrt(mBr) = 1 / sqrt(M) for both atoms,
        // so each becomes sqrt(0.5) after normalisation. The stretch ratio mBr : -mH, scaled by
        // hypot(mH, mBr), gives H mBr / norm and Br -mH / norm.
        const double expected = a != axisOf[k] + 1 ? 0
                                : k <= 3           ? std::sqrt(0.5)
                                : i == 1           ? mBr / norm
                                                   : -mH / norm;
        EXPECT_NEAR(m.CartDisp[3 * (i - 1) + a][k], expected, 3e-7)
            << "band " << k << " atom " << i << " axis " << a;
      }
  // 79.904 / hypot(1.00794, 79.904) is about 0.99992, and -1.00794 divided by the same norm is
  // about -0.012613. These are the x rows of H and Br in band 6.
  EXPECT_NEAR(m.CartDisp[1][6], 0.99992045, 1e-7);
  EXPECT_NEAR(m.CartDisp[4][6], -0.01261338, 1e-7);
}

}  // namespace
}  // namespace nmv
