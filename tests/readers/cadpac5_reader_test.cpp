// Cadpac 5 reader: the fixture through the load pipeline, headings and sections, bad input.
#include <gtest/gtest.h>

#include <cmath>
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

// Builds the path of a Cadpac 5 fixture under the source tree's tests/data/cadpac5 folder, so the
// tests do not depend on the working directory.
std::string data(const std::string& name) {
  return test::SourceDir() + "/tests/data/cadpac5/" + name;
}

using Loader = test::PipelineLoader<InputFormatId::Cadpac5>;
using Direct = test::DirectReader<ReadCadpac5>;

// A small run in the fixture's layout. The displacement of coordinate r in mode k is
// (100 r + k) / 10000; mode k has Raman activity 10 k, electric dipole (k/100, -k/100, k/1000)
// and strength k/2 when it is a vibration, magnetic parts (k/10^4, 0, 0) and (0, k/10^5, 0).
struct Atom5 {
  std::string element;  // as printed in the mode blocks
  double x, y, z;       // bohr
};
// One synthetic run as cadpac5Text prints it. The atoms and frequencies drive every section, and
// the flags choose which headings and trailer lines appear.
struct Run5 {
  std::vector<Atom5> atoms;
  std::vector<double> freqs;
  std::string geometry = "new";  // "new", "molecular" or "comma"
  // When set, a "RUN TYPE = FORCE" line and a geometry of the same layout come before the
  // intensity run's. This is what lets the tests check which geometry headings a force run still
  // honours.
  bool forceRunFirst = false;
  // When false, the closing "RUN TYPE = INTENSITY   completed" line is left out. The load then
  // still succeeds, but with the title "no output found".
  bool secondRunType = true;
};

// Prints the geometry heading for the chosen layout, then one line per atom with its coordinates
// at %15.8f. The "comma" layout prints a five-wide index, only the first two letters of the
// element and a charge column of 1.0. The other two layouts print a ten-wide index and the element
// padded or cut to eight characters.
std::string geometryText(const Run5& r) {
  std::string t;
  if (r.geometry == "comma")
    t += " Geometry, bohr\n ---------\n \n   Centre   Charge   X   Y   Z\n   ------\n \n";
  else if (r.geometry == "molecular")
    t += std::string(31, ' ') + "Molecular geometry (bohr)\n" + std::string(31, ' ') +
         "---------\n   Atom\n";
  else
    t += std::string(25, ' ') + "New Molecular Geometry (bohr)\n" + std::string(25, ' ') +
         "-----\n   Atom\n";
  for (std::size_t i = 0; i < r.atoms.size(); ++i) {
    const Atom5& a = r.atoms[i];
    if (r.geometry == "comma")
      t += Fmt("%5.0f  ", i + 1) + (a.element.substr(0, 2) + "      ").substr(0, 8) +
           Fmt("%8.1f", 1.0);
    else
      t += Fmt("%10.0f  ", i + 1) + (a.element + "        ").substr(0, 8);
    t += Fmt("%15.8f", a.x) + Fmt("%15.8f", a.y) + Fmt("%15.8f", a.z) + "\n";
  }
  // The rotational-constants line and blank lines close the geometry, so the atom list ends before
  // the next section begins.
  return t + " \n Rotational constants (GHz)   302.4567\n \n";
}

// Writes a whole run: geometry, normal-mode blocks of at most six modes, Raman data, electric
// dipoles and magnetic dipoles. Every number follows the formulas above, so a test can predict any
// field from the atom and mode index alone. With nine frequencies, for example, there are two mode
// blocks: modes 1..6 and 7..9.
std::string cadpac5Text(const Run5& r) {
  const int n = static_cast<int>(r.atoms.size());
  const int m = static_cast<int>(r.freqs.size());
  std::string t = " CADPAC5\n";
  if (r.forceRunFirst) t += " RUN TYPE = FORCE\n" + geometryText(r);
  t += " RUN TYPE = INTENSITY\n \n" + geometryText(r);
  t += " Transformation to normal coordinates\n ---------\n \n";
  // Modes go in blocks of six columns, as in the fixture. For m = 9 the loop runs with first = 1
  // (last 6) and then first = 7 (last min(12, 9) = 9).
  for (int first = 1; first <= m; first += 6) {
    const int last = std::min(first + 5, m);
    // Only the first block's heading follows the section rule directly; each later block is
    // preceded and followed by a blank line.
    t += first == 1 ? " Harmonic frequencies (cm-1)\n" : " \n Harmonic frequencies (cm-1)\n \n";
    t += "       ";
    for (int k = first; k <= last; ++k) t += Fmt("%13.4f", r.freqs[k - 1]);
    t += "\n \n Atom\n";
    for (int i = 1; i <= n; ++i)
      for (int a = 0; a < 3; ++a) {
        // Only the x row of an atom carries its index and element name; the y and z rows are
        // indented by four spaces with a blank name, so every row still ends in its axis letter.
        std::string name = a == 0 ? r.atoms[i - 1].element : "";
        name.resize(9, ' ');
        t += (a == 0 ? Fmt("%2.0f  ", i) : std::string(4, ' ')) + name + "xyz"[a] + "   ";
        for (int k = first; k <= last; ++k)
          t += Fmt("%13.6f", (100.0 * (3 * (i - 1) + a + 1) + k) / 1e4);
        t += "\n";
      }
  }
  t += " \n RAMAN DATA\n ----------\n       Freq   Alpha**2   Gamma**2   Activity\n";
  for (int k = 1; k <= m; ++k)
    t += Fmt("%11.4f", r.freqs[k - 1]) + "   0.1   0.2" + Fmt("%14.4f", 10.0 * k) + "\n";
  t += " \n Normal mode dipole derivatives and dipole strengths\n -----------\n       Freq   mu(x) "
       "  mu(y)   mu(z)   D\n";
  for (int k = 1; k <= m; ++k) {
    // Modes at or below 0.1 cm-1, which includes every negative frequency, count as trivial. They
    // print zero dipoles here and get no magnetic lines at all below.
    const bool vib = r.freqs[k - 1] > 0.1;
    t += Fmt("%11.4f", r.freqs[k - 1]) + Fmt("%14.6f", vib ? k / 100.0 : 0) +
         Fmt("%14.6f", vib ? -k / 100.0 : 0) + Fmt("%14.6f", vib ? k / 1000.0 : 0) +
         Fmt("%14.6f", vib ? k / 2.0 : 0) + "\n";
  }
  t += " \n Magnetic dipole transition moments (atomic units)\n -----\n \n      Freq   m(x)   m(y) "
       "  m(z)\n \n";
  for (int k = 1; k <= m; ++k)
    if (r.freqs[k - 1] > 0.1) {
      // Each vibration gets an "electronic" line with m(x) = k/10^4 and a "nuclear" line with m(y)
      // = k/10^5. The reader's MagDipole is expected to hold the two lines' sum per axis.
      t += " electronic " + Fmt("%11.4f", r.freqs[k - 1]) + Fmt("%14.6f", k / 1e4) +
           "      0.000000      0.000000\n";
      t += " nuclear                          0.000000" + Fmt("%14.6f", k / 1e5) +
           "      0.000000\n \n";
    }
  // This trailer is the second run-type line. Its absence is what makes the pipeline set the title
  // "no output found".
  if (r.secondRunType) t += " \n RUN TYPE = INTENSITY   completed\n";
  return t + " Total time      1.00 seconds\n";
}

// Water in bohr with six near-zero frequencies, some negative. Only modes 7 to 9 pass the 0.1 cm-1
// test and get dipole and magnetic lines.
Run5 water() {
  Run5 r;
  r.atoms = {
      {"OXYGEN", 0.0, 0.0, -0.13}, {"HYDROGEN", 0.0, 1.43, 1.04}, {"HYDROGEN", 0.0, -1.43, 1.04}};
  r.freqs = {-0.0011, 0.0013, 0.0008, -0.0004, 0.0021, 0.0006, 1737.2345, 4139.8765, 4256.0123};
  return r;
}

// Runs the real fixture through the whole load pipeline and checks one value from each section.
// The model's arrays are 1-based, so index 0 of the expected tables is unused.
TEST(Cadpac5Reader, LoadsTheFixtureWithAllItsSections) {
  Loader l;
  ASSERT_TRUE(l.load(data("h2o2_vcd.out")).loaded);
  const MoleculeModel& m = l.model;
  EXPECT_EQ(m.AtomCount, 4);
  EXPECT_EQ(m.ModeCount, 12);
  // Symbols are padded to two characters. Oxygen and hydrogen carry the short codes 2 and 4.
  const char* symbols[] = {"", "O ", "O ", "H ", "H "};
  const int codes[] = {0, 2, 2, 4, 4};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(m.AtomSymbol[i], symbols[i]);
    EXPECT_EQ(m.AtomType[i], codes[i]);
  }
  EXPECT_FLOAT_EQ(m.AtomCharge[1], -0.3941f);
  EXPECT_FLOAT_EQ(m.AtomCharge[4], 0.3941f);
  EXPECT_FLOAT_EQ(m.Freq[2], -0.0008f);
  EXPECT_FLOAT_EQ(m.Freq[7], 382.4173f);
  EXPECT_FLOAT_EQ(m.Freq[12], 4087.6623f);
  EXPECT_FLOAT_EQ(m.CartDisp[1][1], 0.15528f);
  // CartDisp[1][7] lies in the second block of six modes, so this proves that the block's columns
  // land at modes 7 onward.
  EXPECT_FLOAT_EQ(m.CartDisp[1][7], -0.23809f) << "second block of six";
  EXPECT_FLOAT_EQ(m.CartDisp[12][12], -0.19665f);
  EXPECT_EQ(m.RamanActivity[1], 0.0f);
  EXPECT_FLOAT_EQ(m.RamanActivity[7], 105.478f);
  EXPECT_FLOAT_EQ(m.RamanActivity[12], 58.2724f);
  EXPECT_FLOAT_EQ(m.ElDipole[7][1], 0.012868f);
  EXPECT_FLOAT_EQ(m.ElDipole[12][3], -0.014446f);
  // The magnetic dipole of a mode is the electronic and the nuclear line added axis by axis.
  EXPECT_FLOAT_EQ(m.MagDipole[7][1], -0.001725f + -0.000006f);
  EXPECT_FLOAT_EQ(m.MagDipole[12][3], -0.001385f + 0.000416f);
  EXPECT_TRUE(l.user.messages.empty());
  EXPECT_EQ(l.form.Label2, "4 atoms");
  EXPECT_EQ(l.form.Edit3, "12");
  EXPECT_EQ(l.form.SpinEdit1Max, 12);
  EXPECT_EQ(m.LastMode, 12);
  // The fixture has its second run-type line, so the form's caption stays at its default rather
  // than changing to "no output found".
  EXPECT_EQ(l.form.Caption, TForm2State().Caption) << "the run ended at its second run-type line";
  EXPECT_FALSE(l.form.Label3Visible);
}

// Reads the fixture directly, without the pipeline, and checks the geometry that is kept and the
// values derived from the sections.
TEST(Cadpac5Reader, KeepsTheLastGeometryInAngstromAndTheStrengthsAsRead) {
  Direct d;
  d.readText(test::ReadFile(data("h2o2_vcd.out")));
  const MoleculeModel& m = d.model;
  // The optimised geometry (0.7375 A), not the input one (0.74 A).
  EXPECT_NEAR(m.Coords[1][2], 0.7375f, 2e-7f);
  EXPECT_NEAR(m.Coords[4][1], -0.819f, 2e-7f);
  EXPECT_FLOAT_EQ(m.DipStrength[7], 0.013253f);
  EXPECT_FLOAT_EQ(m.DipStrength[12], 0.043055f);
  // The rotational strength is the dot product of the mode's magnetic and electric dipoles,
  // computed here in double and compared as a float.
  double r = 0;
  for (int a = 1; a <= 3; ++a) r += double(m.MagDipole[9][a]) * m.ElDipole[9][a];
  EXPECT_FLOAT_EQ(m.RotStrength[9], float(r));
  EXPECT_NE(m.RotStrength[9], 0.0f);
  // The search for mode 7 passes the trivial modes' lines without writing them anywhere.
  EXPECT_EQ(m.ElDipole[1][1], 0.0f);
  EXPECT_EQ(m.DipStrength[1], 0.0f);
  EXPECT_EQ(d.ctx.form.modeFrequency, 0.0f)
      << "the mode range is published before the frequencies are read";
}

// Moves hydrogen 1 to x = 1 bohr so that the conversion can be checked exactly against the float
// nearest 0.52917706 Å.
TEST(Cadpac5Reader, OneBohrIsStoredAsItsFloatInAngstrom) {
  Run5 r = water();
  r.atoms[1] = {"HYDROGEN", 1.0, 1.43, 1.04};
  Direct d;
  d.readText(cadpac5Text(r));
  EXPECT_EQ(d.model.Coords[2][1], 0.52917706f);
  EXPECT_EQ(d.model.AtomCount, 3);
  EXPECT_EQ(d.model.ModeCount, 9);
  // Every generated displacement must come back. For example, row 5 of mode 7 is (500 + 7) / 10^4
  // = 0.0507, across both mode blocks.
  for (int row = 1; row <= 9; ++row)
    for (int k = 1; k <= 9; ++k)
      EXPECT_FLOAT_EQ(d.model.CartDisp[row][k], (100.0f * row + k) / 1e4f);
  EXPECT_FLOAT_EQ(d.model.RamanActivity[9], 90.0f);
  // Mode 8 is a vibration, so its dipole strength is 8 / 2 = 4.
  EXPECT_FLOAT_EQ(d.model.DipStrength[8], 4.0f);
  // The y axis of mode 9's magnetic dipole comes only from the nuclear line: 9 / 10^5.
  EXPECT_FLOAT_EQ(d.model.MagDipole[9][2], 9e-5f);
}

// Elements beyond the short codes keep their own symbol and atomic number; a name that is no
// element falls back to its first letter, and is unknown when that is none of C, O, H, N.
TEST(Cadpac5Reader, ElementNamesKeepTheirElementOrFallBackToTheirFirstLetter) {
  Run5 r = water();
  r.atoms = {{"CHLORINE", 0, 0, 0}, {"COBALT", 0, 0, 4},  {"XENON", 0, 4, 0},
             {"NITRO", 4, 0, 0},    {"SULPHUR", 4, 4, 0}, {"QQ", 0, 4, 4}};
  // Six atoms give 18 modes. The first six stay at zero so that they count as trivial, and modes
  // 7..18 get 100 k cm-1.
  r.freqs.assign(18, 0.0);
  for (int k = 7; k <= 18; ++k) r.freqs[k - 1] = 100.0 * k;
  Direct d;
  d.readText(cadpac5Text(r));
  // CHLORINE, COBALT and XENON keep their two-letter symbols. NITRO falls back to N and SULPHUR to
  // S, both with short codes, while QQ becomes "X " with code 0 and atomic number 0.
  const char* labels[] = {"", "Cl", "Co", "Xe", "N ", "S ", "X "};
  const int codes[] = {0, 11, 0, 0, 3, 5, 0};
  const int elements[] = {0, 17, 27, 54, 7, 16, 0};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(d.model.AtomSymbol[i], labels[i]) << i;
    EXPECT_EQ(d.model.AtomType[i], codes[i]) << i;
    EXPECT_EQ(d.model.AtomicNumber[i], elements[i]) << i;
  }
  // 18 modes: three blocks of six, each maps the element fields again.
  ASSERT_EQ(d.ctx.messages.size(), 3u);
  // The message quotes the start of atom 6's x row in the mode block: its index, its name padded
  // to nine characters, and the axis letter.
  EXPECT_EQ(d.ctx.messages[0], "unknown atom 6 QQ       x");
}

TEST(Cadpac5Reader, EachGeometryHeadingAndTheForceRunRule) {
  // Each of the three geometry headings must yield three atoms, and hydrogen 1's y of 1.43 bohr
  // must come out in Å.
  for (const char* layout : {"new", "molecular", "comma"}) {
    SCOPED_TRACE(layout);
    Run5 r = water();
    r.geometry = layout;
    Direct d;
    d.readText(cadpac5Text(r));
    EXPECT_EQ(d.model.AtomCount, 3);
    EXPECT_NEAR(d.model.Coords[2][2], 1.43 * 0.52917705993, 1e-6);
  }
  // In a force run "Molecular" headings are not geometries: the atom lines after them are not
  // read, and the "Transformation" finds no geometry.
  Run5 r = water();
  r.geometry = "molecular";
  r.forceRunFirst = true;
  Direct d;
  try {
    d.readText(cadpac5Text(r));
    FAIL() << "no error";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("Geometry not found !"), std::string::npos) << e.what();
  }
  // In the same force-run file, the comma-layout heading is still read, so the intensity run finds
  // its geometry.
  r.geometry = "comma";
  Direct comma;
  comma.readText(cadpac5Text(r));
  EXPECT_EQ(comma.model.AtomCount, 3);
}

// Linear CO2 has only five trivial modes. The pipeline must show the linear label and give the
// central carbon two neighbours.
TEST(Cadpac5Reader, ALinearMoleculeShowsTheLinearLabel) {
  Run5 r;
  r.atoms = {{"OXYGEN", 0, 0, -2.19}, {"CARBON", 0, 0, 0}, {"OXYGEN", 0, 0, 2.19}};
  r.freqs = {0.0011, 0.0013, 0.0008, -0.0004, 0.0021, 667.1, 667.1, 1372.2, 2583.3};
  Loader l;
  ASSERT_TRUE(l.loadText(cadpac5Text(r)).loaded);
  EXPECT_TRUE(l.form.Label3Visible);
  EXPECT_EQ(l.model.NeighbourCount[2], 2);
}

// Mode blocks before any geometry end the load with the message and the title it set;
// the program goes on.
TEST(Cadpac5Reader, ModeBlocksBeforeAnyGeometryEndTheLoad) {
  const std::string text = " RUN TYPE = INTENSITY\n \n Transformation to normal coordinates\n";
  Direct d;
  try {
    d.readText(text);
    FAIL() << "no error";
  } catch (const LoadError& e) {
    EXPECT_EQ(std::string(e.what()), d.ctx.path + ":3: Geometry not found !");
  }
  EXPECT_EQ(d.ctx.form.caption, "Geometry not found !");
  // The pipeline loads the good fixture first, so the failed load below can be checked against a
  // populated model.
  Loader l;
  ASSERT_TRUE(l.load(data("h2o2_vcd.out")).loaded);
  EXPECT_THROW(l.loadText(text), LoadError);
  // The direct reader set the caption, but through the pipeline a refused load leaves the form and
  // the four-atom model untouched.
  EXPECT_EQ(l.form.Caption, TForm2State().Caption) << "a refused load changes nothing";
  EXPECT_EQ(l.model.AtomCount, 4);
}

// As written, the magnetic-dipole heading matched any line shorter than two characters. Blank,
// empty and one-letter lines, and other "Magnetic" lines, must leave the section closed.
TEST(Cadpac5Reader, OnlyTheMagneticHeadingOpensTheMagneticSection) {
  std::string text = cadpac5Text(water());
  const std::size_t raman = text.find(" RAMAN DATA");
  // Inserts blank, empty, one-letter and tab-only lines, plus two Magnetic lines that are not the
  // heading. The second of these starts in column 3. All of this goes before the Raman heading, so
  // the Raman and magnetic data that follow must still be read normally.
  text.insert(raman,
              "\n \nx\n\t\n Magnetic susceptibility  -12.34\n  Magnetic dipole transition\n");
  Direct d;
  d.readText(text);
  EXPECT_FLOAT_EQ(d.model.RamanActivity[8], 80.0f);
  // Mode 8's magnetic x is k/10^4 = 8e-4, so the real heading still opened the section at its
  // proper place.
  EXPECT_FLOAT_EQ(d.model.MagDipole[8][1], 8e-4f);
}

TEST(Cadpac5Reader, AFileWithoutTheSecondRunTypeLineLoadsWithTheTitleNoOutputFound) {
  Run5 r = water();
  r.secondRunType = false;
  Loader l;
  ASSERT_TRUE(l.loadText(cadpac5Text(r)).loaded);
  EXPECT_EQ(l.form.Caption, "no output found");
  // Even without the trailer, the magnetic section is fully read: mode 9's electronic x is 9e-4.
  EXPECT_FLOAT_EQ(l.model.MagDipole[9][1], 9e-4f);
}

TEST(Cadpac5Reader, CrLfLineEndsReadAsLf) {
  const std::vector<std::string> lines = SplitLines(test::ReadFile(data("h2o2_vcd.out")));
  Direct a, b;
  // The same lines joined with LF and with CRLF must fill the model identically, section by
  // section.
  a.readText(JoinLines(lines, lines.size()));
  b.readText(JoinLines(lines, lines.size(), "\r\n"));
  EXPECT_EQ(b.model.Freq, a.model.Freq);
  EXPECT_EQ(b.model.RamanActivity, a.model.RamanActivity);
  EXPECT_EQ(b.model.RotStrength, a.model.RotStrength);
  EXPECT_EQ(b.model.AtomCharge, a.model.AtomCharge);
}

// Cut after any line: an error while a section is open or before the modes are in; between
// complete sections the run loads with what it has and the title "no output found".
TEST(Cadpac5Reader, AFileCutAfterAnyLineEndsWithAnErrorOrTheTitleNoOutputFound) {
  const std::vector<std::string> lines = SplitLines(test::ReadFile(data("h2o2_vcd.out")));
  // The load needs the modes in. This is the last "z" row of atom 4 in the block whose frequency
  // line holds mode 7, the last line of the last mode block.
  const int modesIn =
      LineOf(lines, "             z",
             LineOf(lines, " 4  HYDROGEN x", LineOf(lines, "            382.4173")));
  const int ramanOpen = LineOf(lines, " RAMAN DATA");
  // Each section counts as open from its heading up to the line of its last mode, mode 12 at
  // 4087.6623. For the magnetic section, that is mode 12's nuclear line.
  const int ramanDone = LineOf(lines, "  4087.6623", ramanOpen);
  const int normal = LineOf(lines, " Normal mode");
  const int normalDone = LineOf(lines, "  4087.6623", normal);
  const int magnetic = LineOf(lines, " Magnetic dipole");
  const int magneticDone = LineOf(lines, " nuclear", LineOf(lines, " electronic   4087.6623"));
  // open(k) is true when a cut after k lines falls inside one of the three data sections.
  auto open = [&](int k) {
    return (k >= ramanOpen && k < ramanDone) || (k >= normal && k < normalDone) ||
           (k >= magnetic && k < magneticDone);
  };
  // The loop tries every cut from nothing up to the whole file. A load that succeeds must be past
  // the modes and between sections, and before the trailer it must carry the title "no output
  // found". A load that throws must be before the modes or inside a section.
  for (std::size_t k = 0; k <= lines.size(); ++k) {
    SCOPED_TRACE("cut after line " + std::to_string(k));
    const int cut = static_cast<int>(k);
    Loader l;
    try {
      EXPECT_TRUE(l.loadText(JoinLines(lines, k)).loaded);
      EXPECT_GE(cut, modesIn);
      EXPECT_FALSE(open(cut));
      if (cut < LineOf(lines, " RUN TYPE = INTENSITY   completed")) {
        EXPECT_EQ(l.form.Caption, "no output found");
      }
    } catch (const LoadError& e) {
      EXPECT_TRUE(cut < modesIn || open(cut)) << e.what();
    }
  }
}

TEST(Cadpac5Reader, BadInputGivesAClearErrorAndKeepsThePreviousModel) {
  const std::string good = test::ReadFile(data("h2o2_vcd.out"));
  const std::vector<std::string> lines = SplitLines(good);
  // Keeps the lines up to the first line starting with prefix (searching from `from`), plus `more`
  // lines after it.
  auto cutAfter = [&](const std::string& prefix, int more, int from = 1) {
    return JoinLines(lines, static_cast<std::size_t>(LineOf(lines, prefix, from) + more));
  };
  // Inserts a garbage line at index `after` of a copy of the fixture's lines.
  auto garbageAfter = [&](int after) {
    std::vector<std::string> v = lines;
    v.insert(v.begin() + after, "   @@ 1.5.3 garbage");
    return JoinLines(v, v.size());
  };
  const int newGeometry = LineOf(lines, std::string(25, ' ') + "New Mo");
  const int trans = LineOf(lines, " Transformation");
  const int raman = LineOf(lines, " RAMAN DATA");
  const int magnetic = LineOf(lines, " Magnetic dipole");
  std::string wrongFreq = good;
  // Changes mode 7's frequency only in its electric-dipole line (the one followed by 0.012868).
  // The reader then cannot find mode 7 there, and the text is cut before the magnetic section.
  wrongFreq.replace(wrongFreq.find("   382.4173      0.012868"), 11, "   382.5173");
  // Each case gives a name, a file path or an inline text, and a phrase the error must contain.
  // Phrases starting with ":" pin the line (and column) of the failure.
  const std::vector<test::RefusalCase> cases = {
      {"empty file", "", "", "no output found: no geometry"},
      {"S-matrix file", test::SourceDir() + "/examples/chfclbrf.inp", "",
       "no output found: no geometry"},
      {"Gaussian log", data("bad/gaussian_log.out"), "", "no output found: no geometry"},
      {"Cadpac 4 output", test::SourceDir() + "/tests/data/cadpac4/h2o2_vcd.out", "",
       "no output found: no geometry"},
      {"Mopac output", test::SourceDir() + "/tests/data/mopac/formaldehyde_force.out", "",
       "no output found: no geometry"},
      {"geometry without modes", data("bad/geometry_only.out"), "",
       "no normal-mode block (\"Transformation\" in columns 2-15) after the geometry"},
      {"Raman data before the modes", data("bad/raman_before_modes.out"), "",
       ":14: the Raman data come before any normal-mode block"},
      {"no vibration", data("bad/no_vibration.out"), "",
       ":26: the electric dipoles: no mode has a frequency above 0.1 cm-1"},
      {"cut in the input geometry", "", cutAfter("    2  O2", 0),
       "the file ends inside the geometry of line 9, after 2 atom lines"},
      {"cut in the optimised geometry", "", cutAfter("         3  HYDROGEN", 0, newGeometry),
       "the file ends inside the geometry of line " + std::to_string(newGeometry) +
           ", after 3 atom lines"},
      {"cut in the charges", "", cutAfter(" Atomic Charges", 2),
       "the file ends inside the atomic charges, at atom 3 of 4"},
      {"cut in the frequencies", "", cutAfter(" Harmonic frequencies", 0),
       "the file ends inside the frequencies of the normal-mode block from mode 1"},
      {"cut in a mode block", "", cutAfter(" 2  OXYGEN", 0, trans),
       "the file ends inside the normal-mode block of modes 1..6, at atom 2"},
      {"cut in the second block", "", cutAfter(" 3  HYDROGEN", 2, trans + 20),
       "the file ends inside the normal-mode block of modes 7..12, at atom 4"},
      {"cut in the Raman data", "", cutAfter("  1033.2816", 0, raman), "the Raman data, at mode 9"},
      {"cut in the electric dipoles", "", cutAfter("  1033.2816", 0, raman + 15),
       "the file ends inside the electric dipoles, at mode 9"},
      {"cut in the magnetic dipoles", "", cutAfter(" electronic   1033.2816", 0),
       "the file ends inside the magnetic dipoles, at mode 8"},
      {"cut inside a line", "",
       good.substr(0, good.find(" 1393.5502", good.find(" electronic   1033")) + 6),
       "the file ends inside the magnetic dipoles, at mode 9"},
      {"Raman frequency of mode 1 not found", "",
       JoinLines(lines, static_cast<std::size_t>(raman + 2)) + "   382.4173   0.1  0.2  105.4\n",
       "the file ends inside the Raman data of line " + std::to_string(raman) +
           " before a line with the frequency of mode 1 (0.0011 cm-1)"},
      {"electric frequency not found", "", wrongFreq.substr(0, wrongFreq.find(" Magnetic dipole")),
       "the file ends inside the electric dipoles of line"},
      {"garbage in the geometry", "", garbageAfter(newGeometry + 3),
       ":" + std::to_string(trans + 5) +
           ": the frequency line of the mode block holds more frequencies than the 3 modes of the "
           "1 "
           "atom read"},
      {"garbage in a mode block", "", garbageAfter(trans + 8),
       ":" + std::to_string(trans + 9) + ":15: expected a number, found \"rbage\""},
      {"garbage in the Raman data", "", garbageAfter(raman + 4),
       ":" + std::to_string(raman + 5) + ":4: expected a number, found \"@@\""},
      {"garbage in the magnetic dipoles", "", garbageAfter(magnetic + 5),
       ":" + std::to_string(magnetic + 6) + ":13: expected a number, found \"garbage\""},
  };
  // The helper loads the fixture first (4 atoms) and then requires each case to be refused without
  // changing that model.
  test::ExpectRefusalsKeepThePreviousModel<Loader>(data("h2o2_vcd.out"), 4, cases);
}

// After the first matching line the electric dipoles are read as they come and a value that
// does not read is passed over: a line of garbage takes its missing numbers from the next line.
TEST(Cadpac5Reader, ValuesThatDoNotReadInTheLaterElectricDipolesArePassedOver) {
  // Inserts garbage after mode 7's electric-dipole line, before mode 8's. The assertions show mode
  // 8 borrowing values from its own line, with its frequency 1033.2816 landing in the z component.
  // Mode 9 and the magnetic section are then read correctly again.
  std::vector<std::string> lines = SplitLines(test::ReadFile(data("h2o2_vcd.out")));
  const int at = LineOf(lines, "   382.4173", LineOf(lines, " Normal mode"));
  lines.insert(lines.begin() + at, "   @@ 1.5.3 garbage");
  Direct d;
  d.readText(JoinLines(lines, lines.size()));
  EXPECT_FLOAT_EQ(d.model.ElDipole[7][1], 0.012868f);
  EXPECT_EQ(d.model.ElDipole[8][1], 0.0f);
  EXPECT_FLOAT_EQ(d.model.ElDipole[8][3], 1033.2816f);
  EXPECT_FLOAT_EQ(d.model.DipStrength[8], 0.039367f);
  EXPECT_FLOAT_EQ(d.model.ElDipole[9][1], 0.004788f);
  EXPECT_FLOAT_EQ(d.model.MagDipole[12][3], -0.001385f + 0.000416f);
}

}  // namespace
}  // namespace nmv
