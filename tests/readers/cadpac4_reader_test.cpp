// Cadpac 4 reader: the fixture through the load pipeline, the layout's edge cases, bad input.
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

std::string data(const std::string& name) {
  // Path of a fixture in this reader's test data folder.
  return test::SourceDir() + "/tests/data/cadpac4/" + name;
}

using Loader = test::PipelineLoader<InputFormatId::Cadpac4>;
using Direct = test::DirectReader<ReadCadpac4>;

// A small intensity run in the fixture's layout. Atom i sits at (i, 0.1 i^2, 0.5) Angstrom; the
// displacement of coordinate r in mode k is (100 r + k) / 10000; the electric dipole of mode k
// is (k/100, -k/100, k/1000), the magnetic parts (k/10^4, 0, 0) and (0, k/10^5, 0).
struct Atom4 {
  // Padded or cut to ten characters when written into the mode table.
  std::string element;  // as printed, up to eight letters
  // Atomic number, printed as the first column of each geometry row.
  int z;
};
std::string cadpac4Text(const std::vector<Atom4>& atoms, const std::vector<double>& freqs) {
  const int n = static_cast<int>(atoms.size());
  // The reader looks for this run-type line first; without it the load is refused with "no
  // run-type line".
  std::string t = "1\n CADPAC ISSUE 4\n0RUNTYP = INTENSITY\n \n";
  // Each geometry takes three heading lines, one line per atom and two blank lines, so the second
  // heading falls n + 5 lines after the first: 11 for six atoms.
  auto geometry = [&](const char* unit) {
    t += std::string("   MOLECULAR GEOMETRY              (") + unit + ")\n";
    t += "   ******************\n     Z         X               Y               Z\n";
    for (int i = 1; i <= n; ++i)
      t += Fmt("%5.0f", atoms[i - 1].z) + Fmt("%16.8f", i) + Fmt("%16.8f", 0.1 * i * i) +
           Fmt("%16.8f", 0.5) + "\n";
    t += " \n \n";
  };
  // Both geometries print the same numbers; the reader takes the second, labelled Angstrom, as the
  // coordinates.
  geometry("BOHR");
  geometry("ANGSTROM");
  t += "          Transformation to normal coordinates\n";
  const int m = static_cast<int>(freqs.size());
  // Modes are printed eight columns at a time: 9 modes give blocks 1..8 and 9..9, and 30 modes
  // give four blocks ending at 8, 16, 24 and 30.
  for (int first = 1; first <= m; first += 8) {
    const int last = std::min(first + 7, m);
    // Only the first block follows the star line; each later block starts after two blank lines.
    t += first == 1 ? "          ************\n \n" : " \n \n";
    t += "          Harmonic frequencies (cm-1) and normal modes\n \n       ";
    for (int k = first; k <= last; ++k) t += Fmt("%11.0f", k);
    t += "\n                 ";
    for (int k = first; k <= last; ++k) t += Fmt("%11.4f", freqs[k - 1]);
    t += "\n \n  ATOM  ELEMENT\n";
    for (int i = 1; i <= n; ++i)
      for (int a = 0; a < 3; ++a) {
        // The element name appears only on an atom's x row, padded to ten characters and followed
        // by the axis letter, so "QQ" becomes "QQ", eight spaces and "x".
        std::string name = a == 0 ? atoms[i - 1].element : "";
        name.resize(10, ' ');
        // The atom number fills four characters plus two spaces on the x row; y and z rows start
        // with six spaces instead.
        t += (a == 0 ? Fmt("%4.0f  ", i) : std::string(6, ' ')) + name + "xyz"[a];
        for (int k = first; k <= last; ++k)
          t += Fmt("%11.5f", (100.0 * (3 * (i - 1) + a + 1) + k) / 1e4);
        t += "\n";
      }
  }
  t += " \n         Normal mode electric dipole transition moments\n         ****\n";
  t += "       Freq         mu(x)         mu(y)         mu(z)\n";
  // Modes whose frequency is 0.05 or less in size get no dipole line, as with water's six
  // near-zero modes, so those modes keep zero dipoles.
  for (int k = 1; k <= m; ++k)
    if (std::fabs(freqs[k - 1]) > 0.05)
      t += Fmt("%11.4f", freqs[k - 1]) + Fmt("%14.6f", k / 100.0) + Fmt("%14.6f", -k / 100.0) +
           Fmt("%14.6f", k / 1000.0) + "\n";
  t += " \n         Magnetic dipole transition moments\n         ****\n";
  t += "                      Freq          m(x)          m(y)          m(z)\n \n";
  for (int k = 1; k <= m; ++k)
    if (std::fabs(freqs[k - 1]) > 0.05) {
      // Each mode gets an electronic line with the frequency and m(x), then a nuclear line with
      // m(y), then a blank line.
      t += "  electronic   " + Fmt("%10.4f", freqs[k - 1]) + Fmt("%14.6f", k / 1e4) +
           "      0.000000      0.000000\n";
      t += "  nuclear                          0.000000" + Fmt("%14.6f", k / 1e5) +
           "      0.000000\n \n";
    }
  t += " \n   END OF CADPAC CALCULATION\n";
  return t;
}

// Six near-zero frequencies come before three real ones, so dipoles are printed only for modes 7
// to 9.
const std::vector<Atom4> kWater = {{"OXYGEN", 8}, {"HYDROGEN", 1}, {"HYDROGEN", 1}};
const std::vector<double> kWaterFreqs = {0.0012, -0.0021,   0.0009,    0.0031,   -0.0007,
                                         0.0004, 1648.1234, 3804.5678, 3916.9012};

TEST(Cadpac4Reader, LoadsTheFixtureWithModesAndBothDipoles) {
  Loader l;
  const LoadOutcome r = l.load(data("h2o2_vcd.out"));
  ASSERT_TRUE(r.loaded);
  const MoleculeModel& m = l.model;
  EXPECT_EQ(m.AtomCount, 4);
  EXPECT_EQ(m.ModeCount, 12);
  // Index 0 is unused because atoms and modes are numbered from 1; symbols are two characters
  // wide.
  const char* symbols[] = {"", "O ", "O ", "H ", "H "};
  const int codes[] = {0, 2, 2, 4, 4};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(m.AtomSymbol[i], symbols[i]);
    EXPECT_EQ(m.AtomType[i], codes[i]);
  }
  // The near-zero trivial modes are still read as modes.
  EXPECT_FLOAT_EQ(m.Freq[1], 0.0011f);
  EXPECT_FLOAT_EQ(m.Freq[7], 382.4173f);
  EXPECT_FLOAT_EQ(m.Freq[12], 4087.6623f);
  EXPECT_FLOAT_EQ(m.CartDisp[1][1], 0.15528f);
  EXPECT_FLOAT_EQ(m.CartDisp[1][8], -0.38649f);
  EXPECT_FLOAT_EQ(m.CartDisp[4][9], -0.13506f) << "second block of four modes";
  EXPECT_FLOAT_EQ(m.CartDisp[12][12], -0.19665f);
  EXPECT_FLOAT_EQ(m.ElDipole[7][1], 0.012868f);
  EXPECT_FLOAT_EQ(m.ElDipole[12][2], -0.080267f);
  EXPECT_EQ(m.ElDipole[6][1], 0.0f) << "no dipole line for a trivial mode";
  // Electronic and nuclear parts added.
  EXPECT_FLOAT_EQ(m.MagDipole[7][1], -0.001725f + -0.000006f);
  EXPECT_FLOAT_EQ(m.MagDipole[7][3], 0.001795f + 0.000503f);
  EXPECT_FLOAT_EQ(m.MagDipole[12][2], 0.002554f + 0.000478f);
  // These checks look past the reader at what the load pipeline does: no user message, the atom
  // count shown on the form, bonds counted and an output file written.
  EXPECT_TRUE(l.user.messages.empty());
  EXPECT_EQ(l.form.Label2, "4 atoms");
  EXPECT_EQ(l.form.Edit3, "9999") << "Cadpac 4 leaves the form's mode range alone";
  EXPECT_EQ(m.NeighbourCount[1], 2) << "O bonded to O and H";
  EXPECT_FALSE(test::ReadFile(l.out.file("file.x")).empty());
}

TEST(Cadpac4Reader, TakesTheSecondGeometryAsAngstromAndComputesNoStrengths) {
  Direct d;
  d.readText(test::ReadFile(data("h2o2_vcd.out")));
  EXPECT_FLOAT_EQ(d.model.Coords[1][2], 0.7375f);
  EXPECT_FLOAT_EQ(d.model.Coords[4][1], -0.819f);
  EXPECT_FLOAT_EQ(d.model.Coords[4][3], 0.46f);
  // The reader fills both dipoles but leaves the dipole and rotational strengths at zero.
  EXPECT_EQ(d.model.DipStrength[7], 0.0f);
  EXPECT_EQ(d.model.RotStrength[7], 0.0f);
  // This four-atom fixture is not marked linear.
  EXPECT_FALSE(d.ctx.form.linear);
}

TEST(Cadpac4Reader, SixAtomsPutTheSecondHeadingElevenLinesAfterTheFirst) {
  const std::vector<Atom4> atoms = {{"CARBON", 6},   {"CARBON", 6},   {"HYDROGEN", 1},
                                    {"HYDROGEN", 1}, {"HYDROGEN", 1}, {"HYDROGEN", 1}};
  std::vector<double> freqs(18, 0.0);
  for (int k = 7; k <= 18; ++k) freqs[k - 1] = 100.0 * k;
  const std::string text = cadpac4Text(atoms, freqs);
  const std::vector<std::string> lines = SplitLines(text);
  const int first = LineOf(lines, "   MOLECULAR GEOME");
  // The heading distance is n + 5 = 11 lines for six atoms.
  EXPECT_EQ(LineOf(lines, "   MOLECULAR GEOME", first + 1) - first, 11);
  Direct d;
  d.readText(text);
  EXPECT_EQ(d.model.AtomCount, 6);
  EXPECT_EQ(d.model.ModeCount, 18);
  EXPECT_EQ(d.model.AtomSymbol[6], "H ");
  // Atom 6's y is 0.1 * 6^2 = 3.6; coordinate 18 in mode 18 is (1800 + 18) / 10000 = 0.1818.
  EXPECT_FLOAT_EQ(d.model.Coords[6][2], 3.6f);
  EXPECT_FLOAT_EQ(d.model.CartDisp[18][18], 0.1818f);
}

TEST(Cadpac4Reader, ThreeAtomsReadNineModesInBlocksOfEightAndOne) {
  Direct d;
  d.readText(cadpac4Text(kWater, kWaterFreqs));
  const MoleculeModel& m = d.model;
  EXPECT_EQ(m.ModeCount, 9);
  EXPECT_FLOAT_EQ(m.Freq[8], 3804.5678f);
  EXPECT_FLOAT_EQ(m.Freq[9], 3916.9012f);
  for (int r = 1; r <= 9; ++r)
    for (int k = 1; k <= 9; ++k)
      EXPECT_FLOAT_EQ(m.CartDisp[r][k], (100.0f * r + k) / 1e4f) << r << " " << k;
  for (int k = 7; k <= 9; ++k) {
    // Only modes 7..9 have dipole lines; each magnetic part lands in its own component, since the
    // generator leaves the others zero.
    EXPECT_FLOAT_EQ(m.ElDipole[k][1], k / 100.0f);
    EXPECT_FLOAT_EQ(m.ElDipole[k][3], k / 1000.0f);
    EXPECT_FLOAT_EQ(m.MagDipole[k][1], k / 1e4f);
    EXPECT_FLOAT_EQ(m.MagDipole[k][2], k / 1e5f);
  }
  EXPECT_EQ(m.AtomSymbol[1], "O ");
  EXPECT_EQ(m.AtomType[3], 4);
}

// The short-code elements get their codes, others (bromine) their own symbol; every atom keeps
// its atomic number, and a name that is no element is reported once per block.
TEST(Cadpac4Reader, EveryElementOfTheTableAnotherElementAndAnUnknownName) {
  const std::vector<Atom4> atoms = {
      {"CARBON", 6},    {"OXYGEN", 8},   {"HYDROGEN", 1},  {"NITROGEN", 7}, {"FLUORINE", 9},
      {"CHLORINE", 17}, {"SULPHUR", 16}, {"PHOSPHOR", 15}, {"BROMINE", 35}, {"QQ", 0}};
  std::vector<double> freqs(30, 0.0);
  for (int k = 7; k <= 30; ++k) freqs[k - 1] = 50.0 * k;
  Direct d;
  d.readText(cadpac4Text(atoms, freqs));
  const char* labels[] = {"", "C ", "O ", "H ", "N ", "F ", "Cl", "S ", "P ", "Br", "X "};
  // Bromine keeps its own symbol but gets code 0, like the unknown name, which is labelled "X ".
  const int codes[] = {0, 1, 2, 4, 3, 10, 11, 5, 9, 0, 0};
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(d.model.AtomSymbol[i], labels[i]) << i;
    EXPECT_EQ(d.model.AtomType[i], codes[i]) << i;
    EXPECT_EQ(d.model.AtomicNumber[i], atoms[static_cast<std::size_t>(i - 1)].z) << i;
  }
  // 30 modes: four blocks, each maps the element fields again.
  ASSERT_EQ(d.ctx.messages.size(), 4u);
  // The message names the atom number and the name field as it stands in the line, with the
  // padding and axis letter included.
  EXPECT_EQ(d.ctx.messages[0], "unknown atom 10 QQ        x");
}

TEST(Cadpac4Reader, CrLfLineEndsReadAsLf) {
  const std::string lf = test::ReadFile(data("h2o2_vcd.out"));
  const std::vector<std::string> lines = SplitLines(lf);
  Direct a, b;
  a.readText(lf);
  // The same lines joined with CR LF must give every value of the LF reading.
  b.readText(JoinLines(lines, lines.size(), "\r\n"));
  EXPECT_EQ(b.model.ModeCount, a.model.ModeCount);
  EXPECT_EQ(b.model.Freq, a.model.Freq);
  for (int r = 1; r <= 12; ++r)
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(b.model.CartDisp[r][k], a.model.CartDisp[r][k]);
  EXPECT_EQ(b.model.MagDipole[9][3], a.model.MagDipole[9][3]);
}

// An input error while looking for the run type ends the load with that error; the program goes on.
TEST(Cadpac4Reader, AnInputErrorWhileLookingForTheRunTypeEndsTheLoad) {
  Direct d;
  // A read fault is queued before reading; the input takes it from ctx.pending, and the reader
  // must raise it as a LoadError with the same message.
  d.ctx.pending.Set(kErrReadFault, "run.out: read fault");
  d.ctx.path = d.out.file("run.out");
  test::WriteFile(d.ctx.path, "line one\n0RUNTYP = INTENSITY\n");
  TextInput in = TextInput::FromString(test::ReadFile(d.ctx.path), d.ctx.path, d.ctx.pending);
  try {
    ReadCadpac4(in, d.ctx);
    FAIL() << "no error";
  } catch (const LoadError& e) {
    EXPECT_STREQ(e.what(), "run.out: read fault");
  }
}

TEST(Cadpac4Reader, ADipoleLineOfAnotherFrequencyEndsTheLoad) {
  std::string text = cadpac4Text(kWater, kWaterFreqs);
  // This is mode 8's electric dipole line: the frequency, then mu(x) = 8 / 100.
  const std::size_t at = text.find(" 3804.5678      0.080000");
  ASSERT_NE(at, std::string::npos);
  // The ten-character frequency field is replaced by one 0.1001 cm-1 away, just past the
  // tolerance.
  text.replace(at, 10, " 3804.6679");
  const int line = LineOf(SplitLines(text), "  3804.6679");
  Loader l;
  try {
    l.loadText(text);
    FAIL() << "no error";
  } catch (const LoadError& e) {
    const std::string msg = e.what();
    // The message gives the number of the altered line and the mode it was matched against.
    EXPECT_NE(msg.find(":" + std::to_string(line) +
                       ": the dipole line of mode 8 gives the frequency 3804.6679"),
              std::string::npos)
        << msg;
    EXPECT_NE(msg.find("do not belong"), std::string::npos) << msg;
  }
  // Within 0.1 cm-1 the line belongs to the mode.
  text.replace(at, 10, " 3804.6678");
  EXPECT_TRUE(l.loadText(text).loaded);
}

// A file cut after any line ends the load with an error, except after the last dipole line.
TEST(Cadpac4Reader, AFileCutAfterAnyLineEndsWithAnErrorUntilTheDipolesAreIn) {
  const std::vector<std::string> lines = SplitLines(test::ReadFile(data("h2o2_vcd.out")));
  // The last line the load needs is the nuclear line after the last mode's electronic line.
  const int complete = LineOf(lines, "  nuclear", LineOf(lines, "  electronic    4087.6623"));
  // k = 0 is an empty file and k = lines.size() is the whole file.
  for (std::size_t k = 0; k <= lines.size(); ++k) {
    SCOPED_TRACE("cut after line " + std::to_string(k));
    Loader l;
    try {
      EXPECT_TRUE(l.loadText(JoinLines(lines, k)).loaded);
      EXPECT_GE(static_cast<int>(k), complete);
    } catch (const LoadError& e) {
      EXPECT_LT(static_cast<int>(k), complete) << e.what();
      // A refused load leaves the form's atom label hidden.
      EXPECT_FALSE(l.form.Label2Visible);
    }
  }
}

TEST(Cadpac4Reader, BadInputGivesAClearErrorAndKeepsThePreviousModel) {
  const std::string good = test::ReadFile(data("h2o2_vcd.out"));
  const std::vector<std::string> lines = SplitLines(good);
  // Keeps the file up to the first line from `from` onward that starts with `prefix`, plus `more`
  // further lines.
  auto cutAfter = [&](const std::string& prefix, int more, int from = 1) {
    return JoinLines(lines, static_cast<std::size_t>(LineOf(lines, prefix, from) + more));
  };
  // A line of garbage inserted after line `after`; it becomes line after+1.
  auto garbageAfter = [&](int after) {
    std::vector<std::string> v = lines;
    // Lines are numbered from 1, so v.begin() + after is the place right after line `after`.
    v.insert(v.begin() + after, "   @@ 1.5.3 garbage");
    return JoinLines(v, v.size());
  };
  // Line of the second geometry heading, found by searching past the first.
  const int geometry2 =
      LineOf(lines, "   MOLECULAR GEOME", LineOf(lines, "   MOLECULAR GEOME") + 1);
  // The lines of the normal-coordinate heading, the electric dipole heading and the magnetic
  // heading, used to place the cuts and the garbage.
  const int trans = LineOf(lines, "          Trans");
  const int normal = LineOf(lines, "         Normal");
  const int magnetic = LineOf(lines, "         Magnetic");
  // Positions in the messages read ":line:column:", with lines counted from 1 and the column
  // counted from 1 in the garbage line, where 4 is the start of "@@"; the dipoles-before-modes
  // case joins the lines before the normal-coordinate heading to those from the electric dipole
  // heading on, so that heading lands at line `trans`.
  const std::vector<test::RefusalCase> cases = {
      {"empty file", "", "", "no run-type line \"0RUNTYP = INTENSIT\" found"},
      {"not an intensity run", data("bad/optimisation_run.out"), "", "no run-type line"},
      {"S-matrix file", test::SourceDir() + "/examples/chfclbrf.inp", "", "no run-type line"},
      {"Gaussian log", data("bad/gaussian_log.out"), "", "no run-type line"},
      {"Cadpac 5 output", test::SourceDir() + "/tests/data/cadpac5/h2o2_vcd.out", "",
       "no run-type line"},
      {"one geometry heading", data("bad/one_geometry_heading.out"), "",
       "the file ends before the second geometry heading \"   MOLECULAR GEOME\" (the first is at "
       "line 4)"},
      {"headings too close", data("bad/headings_too_close.out"), "",
       ":6: the second geometry heading comes 3 lines after the first (line 3)"},
      {"cut in the run header", "", cutAfter("0RUNTYP", 0), "no geometry heading"},
      {"cut in the geometry", "", cutAfter("   MOLECULAR GEOME", 4, geometry2),
       "the file ends inside the Angstrom geometry, at atom 3 of 4"},
      {"cut before the modes", "", cutAfter("   NUCLEAR", 0), "no normal-mode block"},
      {"cut in the frequencies", "", cutAfter("          Trans", 5),
       "the file ends inside the frequencies of the normal-mode block from mode 1"},
      {"cut in a mode block", "", cutAfter("   2  OXYGEN", 0),
       "the file ends inside the normal-mode block of modes 1..8, at atom 2"},
      {"cut in the second block", "", cutAfter("   3  HYDROGEN", 1, trans + 30),
       "the file ends inside the normal-mode block of modes 9..12, at atom 3"},
      {"cut before the dipoles", "", cutAfter("   ZERO POINT", 0),
       "the file ends before the electric dipole table (\"         Normal\""},
      {"cut in the electric dipoles", "", cutAfter("  1033.2816", 0),
       "the file ends inside the electric dipole table, at mode 9"},
      {"no closing blank", "", cutAfter("  4087.6623", 0),
       "the file ends before the line holding a single blank"},
      {"cut in the magnetic dipoles", "", cutAfter("  electronic    1393.5502", 0),
       "the file ends inside the magnetic dipole table, at mode 9"},
      {"dipoles before the modes", "",
       JoinLines(lines, trans - 1) +
           JoinLines(std::vector<std::string>(lines.begin() + normal - 1, lines.end()),
                     lines.size()),
       ":" + std::to_string(trans) +
           ": the electric dipole table comes before any normal-mode block"},
      {"garbage in the geometry", "", garbageAfter(geometry2 + 3),
       ":" + std::to_string(geometry2 + 4) + ":4: expected an integer, found \"@@\""},
      {"garbage in a mode block", "", garbageAfter(trans + 12),
       ":" + std::to_string(trans + 13) + ":18: expected a number, found \"ge\""},
      {"garbage in the electric dipoles", "", garbageAfter(normal + 4),
       ":" + std::to_string(normal + 5) + ":4: expected a number, found \"@@\""},
      {"garbage in the magnetic dipoles", "", garbageAfter(magnetic + 4),
       ":" + std::to_string(magnetic + 5) + ":16: expected a number, found \"bage\""},
  };
  test::ExpectRefusalsKeepThePreviousModel<Loader>(data("h2o2_vcd.out"), 4, cases);
}

}  // namespace
}  // namespace nmv
