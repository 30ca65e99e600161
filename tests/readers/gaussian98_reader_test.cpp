// Gaussian 98 reader through the load pipeline: own fixtures, the xtb output of the corpus and
// broken input.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "derived/displaced_geometry.h"
#include "tests/readers/reader_test_support.h"
#include "tests/test_support.h"
#include "vibrations/atom_masses.h"

namespace nmv {
namespace {

using test::DataFile;
using test::LineOf;
using test::Loaded;
using test::LoadInto;
using test::LoadText;
using test::ReadCoord;
using test::ReadFile;
using test::Refusal;
using test::RefusalOfText;
using test::Replaced;
using test::SplitLines;

constexpr InputFormatId kFormat = InputFormatId::Gaussian98;

float dipoleStrength(double ir, float freq) {
  const long double root = std::sqrt(2.0L * std::numbers::pi_v<long double>);
  return static_cast<float>(static_cast<long double>(ir) / root /
                            std::fabs(static_cast<long double>(freq) + 0.00001L));
}

// The dipole strength the reader keeps for a printed IR intensity: that of its float value.
float irAsStored(double ir, float freq) {
  return dipoleStrength(static_cast<float>(ir), freq);
}

TEST(Gaussian98Reader, LoadsAVcdRunWithItsStrengthRows) {
  Loaded l;
  LoadInto(l, DataFile("gaussian98/h2o2_vcd.out"), kFormat);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_TRUE(l.user.messages.empty());
  EXPECT_EQ(m.AtomCount, 4);
  EXPECT_EQ(m.ModeCount, 6);
  EXPECT_EQ(m.FirstMode, 1);
  EXPECT_EQ(m.LastMode, 6);
  EXPECT_EQ(l.form.Edit3, "6");
  EXPECT_EQ(l.form.Label2, "4 atoms");
  EXPECT_FALSE(l.form.Label3Visible);
  const char* symbols[] = {"", "O ", "O ", "H ", "H "};
  const int types[] = {0, 2, 2, 4, 4};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(m.AtomSymbol[i], symbols[i]);
    EXPECT_EQ(m.AtomType[i], types[i]);
    EXPECT_EQ(m.AtomCharge[i], 0.0f);  // the charges block is not read
  }
  // The standard orientation, printed after the input orientation, wins.
  EXPECT_NEAR(ReadCoord(m, 3, 1), 0.779546f, 1e-6);
  EXPECT_NEAR(ReadCoord(m, 1, 2), 0.716823f, 1e-6);
  // "Dip. str." replaces the converted IR intensity in DipStrength; IrIntensity keeps the IR
  // intensity in km/mol; "Rot. str." is kept as printed.
  EXPECT_EQ(m.DipStrength[1], 1682.9422f);
  EXPECT_EQ(m.DipStrength[6], 39.5293f);
  EXPECT_EQ(m.RotStrengthRead[3], -23.4566f);
  EXPECT_EQ(m.CartDisp[7][1], -0.64f);   // atom 3, x, mode 1
  EXPECT_EQ(m.CartDisp[12][6], -0.63f);  // atom 4, z, mode 6
  test::ExpectThreeColumnListing(
      m, test::ParseThreeColumnListing(ReadFile(DataFile("gaussian98/h2o2_vcd.out"))), irAsStored);

  EXPECT_EQ(l.table,
            "Normal mode * dipole strength * rotatory strength\r\n"
            "      cm^-1         D^2               cgs*1e44\r\n"
            "--------------------------------------------------\r\n"
            "   1   384.826     1.6829E+0003     4.512E+0001  3.217E+0000\r\n"
            "   2  1016.346     1.2480E-0001    -3.234E+0000  1.134E+0001\r\n"
            "   3  1321.061     3.9404E+0000    -2.346E+0001  5.887E+0000\r\n"
            "   4  1443.958     3.0230E+0002     1.200E+0001  1.004E+0000\r\n"
            "   5  3681.917     2.4830E+0001     4.568E+0000  6.122E+0001\r\n"
            "   6  3682.990     3.9529E+0001    -8.123E+0000  8.531E+0001\r\n"
            "--------------------------------------------------\r\n");
  // tem.scr keeps the atoms of the last orientation block: atomic number, x, y, z.
  const std::vector<std::string> scratch = SplitLines(l.scratch);
  ASSERT_EQ(scratch.size(), 4u);
  EXPECT_EQ(scratch[0].substr(0, 2), "8 ");
  EXPECT_EQ(scratch[3].substr(0, 2), "1 ");
}

TEST(Gaussian98Reader, LinearMoleculeFromAZMatrixOrientationGetsThreeNMinusFiveModes) {
  Loaded l;
  LoadInto(l, DataFile("gaussian98/co2_linear.out"), kFormat);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_TRUE(l.form.Label3Visible);
  EXPECT_EQ(m.ModeCount, 4);  // blocks of three and one
  EXPECT_EQ(l.form.Edit3, "4");
  EXPECT_EQ(m.Freq[4], 2436.3789f);
  // Without "Dip. str." rows the IR intensities are turned into dipole strengths.
  EXPECT_EQ(m.IrIntensity[4], 550.2046f);  // km/mol as printed
  EXPECT_EQ(m.DipStrength[4], dipoleStrength(550.2046f, 2436.3789f));
  EXPECT_NEAR(m.DipStrength[1], 30.9362 / 2.50662827 / 640.5107, 1e-6);
  EXPECT_EQ(m.DipStrength[3], 0.0f);
  EXPECT_EQ(m.CartDisp[9][4], -0.33f);
  test::ExpectThreeColumnListing(
      m, test::ParseThreeColumnListing(ReadFile(DataFile("gaussian98/co2_linear.out"))),
      irAsStored);
}

TEST(Gaussian98Reader, StrengthFieldsAreCutFromFixedColumns) {
  const std::string text = ReadFile(DataFile("gaussian98/h2o2_vcd.out"));
  struct Case {
    const char* row;
    const char* field;  // replaces the first mode's ten characters
    float first;        // NaN: unknown, with a warning
  } cases[] = {
      {" Dip. str.   --  1682.9422", " Dip. str.   -- **********", kUnknownValue},
      {" Dip. str.   --  1682.9422", " Dip. str.   --     1.5e+2", 150.0f},
      {" Dip. str.   --  1682.9422", " Dip. str.   --    1.5 xyz", 0.0f},  // text after the number
      {" Rot. str.   --    45.1234", " Rot. str.   --   -45.1234", -45.1234f},
  };
  for (const Case& c : cases) {
    Loaded l;
    LoadText(l, Replaced(text, c.row, c.field), kFormat);
    ASSERT_TRUE(l.outcome.loaded) << c.field;
    const bool dip = std::string(c.row).find("Dip") != std::string::npos;
    const float got = dip ? l.model.DipStrength[1] : l.model.RotStrengthRead[1];
    if (IsUnknownValue(c.first)) {
      // An overflow field is an unknown value and one warning naming the mode, row and line.
      EXPECT_TRUE(IsUnknownValue(got)) << got;
      EXPECT_TRUE(IsUnknownValue(l.model.DipStrength[1]));
      ASSERT_EQ(l.outcome.warnings.size(), 1u);
      EXPECT_NE(l.outcome.warnings[0].find("mode 1, row \"Dip. str.\""), std::string::npos)
          << l.outcome.warnings[0];
      EXPECT_NE(
          l.outcome.warnings[0].find(":" + std::to_string(LineOf(SplitLines(text), c.row)) + ":"),
          std::string::npos)
          << l.outcome.warnings[0];
      EXPECT_NE(l.table.find("NaN"), std::string::npos) << l.table;
    } else {
      EXPECT_EQ(got, c.first) << c.field;
      EXPECT_TRUE(l.outcome.warnings.empty());
    }
    // The other two modes of the block are unaffected.
    EXPECT_EQ(l.model.DipStrength[2], 0.1248f);
    EXPECT_EQ(l.model.RotStrengthRead[3], -23.4566f);
  }
}

// H2 and Cu2: the thermochemistry's masses are kept, copper stays copper (its symbol, atomic
// number and bond radius), and a displacement along the normal coordinate weighs each atom by
// its own mass: sqrt(hbar / (m omega)) / sqrt(2) per atom for q = 1, the mode's unit vector
// putting 1/sqrt(2) on each atom and its reduced mass being m.
TEST(Gaussian98Reader, KeepsThePrintedMassesAndElementsBeyondTheShortCodes) {
  const struct {
    const char* file;
    const char* symbol;
    int z;
    int code;
    double mass;
    double wavenumber;
  } cases[] = {
      {"gaussian98/h2.out", "H ", 1, 4, 1.00783, 4643.2816},
      {"gaussian98/cu2.out", "Cu", 29, 0, 62.92960, 255.1732},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Loaded l = test::Load(DataFile(c.file), kFormat);
    ASSERT_TRUE(l.outcome.loaded);
    const MoleculeModel& m = l.model;
    EXPECT_TRUE(l.user.messages.empty());
    ASSERT_EQ(m.AtomCount, 2);
    ASSERT_EQ(m.ModeCount, 1);
    for (int i = 1; i <= 2; ++i) {
      EXPECT_EQ(m.AtomSymbol[i], c.symbol);
      EXPECT_EQ(m.AtomType[i], c.code);
      EXPECT_EQ(m.AtomicNumber[i], c.z);
      EXPECT_EQ(m.AtomMass[i], static_cast<float>(c.mass));
      EXPECT_EQ(AtomMassOf(m, i), static_cast<double>(static_cast<float>(c.mass)));
    }
    EXPECT_EQ(m.NeighbourCount[1], 1) << "the two atoms are bonded";
    constexpr double hbar = 1.054571817e-34, amu = 1.66053906660e-27, cm = 2.99792458e10;
    const double length =
        std::sqrt(hbar / (c.mass * amu * 2 * std::numbers::pi * cm * c.wavenumber)) * 1e10;
    const std::vector<DisplacedFrame> frames =
        DisplacedGeometries(m, 1, 1.0, DisplacementUnit::NormalCoordinate, 2);
    ASSERT_EQ(frames.size(), 2u);
    const double moved = frames[1].coords[2] - m.Coords[1][3];  // atom 1, z
    EXPECT_NEAR(moved, length / std::sqrt(2.0), 2e-5) << "Angstrom per atom for q = 1";
  }
}

// Without the thermochemistry's lines the masses follow from the elements; a set that names
// other elements than the geometry's is not taken.
TEST(Gaussian98Reader, MassesOfAnotherMoleculeOrNoneFollowTheElements) {
  const std::string text = ReadFile(DataFile("gaussian98/cu2.out"));
  for (const std::string& broken :
       {Replaced(text, " Atom  2 has atomic number 29", " Atom  2 has atomic number 30"),
        Replaced(text, " Atom  1 has atomic number", " Atom  1 has the number")}) {
    Loaded l;
    LoadText(l, broken, kFormat);
    ASSERT_TRUE(l.outcome.loaded);
    EXPECT_EQ(l.model.AtomMass[1], 0.0f);
    EXPECT_NEAR(AtomMassOf(l.model, 1), 63.546, 1e-3);
  }
}

// xtb writes its modes in the Gaussian 98 layout without masses; it weighs atoms by its own
// table.
TEST(Gaussian98Reader, XtbOutputTakesXtbsMasses) {
  const std::string text = ReadFile(DataFile("gaussian98/h2.out"));
  Loaded gaussian, xtb;
  LoadText(gaussian, text, kFormat);
  LoadText(xtb,
           Replaced(text, " Gaussian 98:  x86-Linux-G98RevA.11.3  5-Feb-2002",
                    " Gaussian 98:\n frequency output generated by the xtb code"),
           kFormat);
  EXPECT_EQ(gaussian.model.Masses, MassConvention::StandardWeights);
  EXPECT_EQ(xtb.model.Masses, MassConvention::Turbomole);
}

TEST(Gaussian98Reader, UnknownElementIsReportedOncePerAtomOfTheGeometryKept) {
  // Atom 3 is a ghost (atomic number 0) in both orientation blocks: one message, for the block
  // that is kept.
  std::string text = ReadFile(DataFile("gaussian98/h2o2_vcd.out"));
  text = Replaced(text, "    3          1             0        0.839000",
                  "    3          0             0        0.839000");
  text = Replaced(text, "    3          1             0        0.779546",
                  "    3          0             0        0.779546");
  Loaded l;
  LoadText(l, text, kFormat);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_EQ(l.user.messages, std::vector<std::string>{"unknown atom 3 0"});
}

TEST(Gaussian98Reader, AtomicNumberOutsideTheTableEndsTheLoadOnlyInTheGeometryUsed) {
  const std::string text = ReadFile(DataFile("gaussian98/h2o2_vcd.out"));
  // A dummy atom (-1) in the input orientation does not matter: the standard one follows.
  Loaded l;
  LoadText(l,
           Replaced(text, "    4          1             0       -0.839000",
                    "    4         -1             0       -0.839000"),
           kFormat);
  EXPECT_TRUE(l.outcome.loaded);
  // Only the geometry that is kept is mapped onto elements and reported.
  EXPECT_TRUE(l.user.messages.empty());
  EXPECT_EQ(l.model.AtomSymbol[4], "H ");

  const std::string co2 = ReadFile(DataFile("gaussian98/co2_linear.out"));
  const std::string msg = RefusalOfText(
      Replaced(co2, "    3          8             0", "    3         -1             0"), kFormat);
  EXPECT_NE(msg.find(":37: atom 3 of the orientation block that starts on line 30 has atomic "
                     "number -1, outside 0..92"),
            std::string::npos)
      << msg;
}

TEST(Gaussian98Reader, ReadsTheXtbOutputOfTheCorpus) {
  const std::string dir = test::CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "the corpus folder ../shared/corpus is absent";
  const std::string path = dir + "/xtb661_g98format_dvb.out";
  Loaded l;
  LoadInto(l, path, kFormat);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_TRUE(l.user.messages.empty());
  EXPECT_EQ(m.AtomCount, 20);
  EXPECT_EQ(m.ModeCount, 54);
  EXPECT_FALSE(l.form.Label3Visible);
  EXPECT_EQ(m.AtomSymbol[1], "C ");
  EXPECT_EQ(m.AtomSymbol[20], "H ");
  EXPECT_EQ(m.Freq[1], 26.1517f);
  EXPECT_EQ(m.Freq[54], 3131.4272f);
  EXPECT_EQ(m.IrIntensity[53], 102.6222f);  // km/mol as printed
  EXPECT_EQ(m.DipStrength[53], dipoleStrength(102.6222f, 3131.4182f));
  EXPECT_EQ(m.CartDisp[3 * 13 + 2][52], 0.45f);  // atom 14, y
  const test::ThreeColumnListing listing = test::ParseThreeColumnListing(ReadFile(path));
  ASSERT_EQ(listing.freq.size(), 54u);
  test::ExpectThreeColumnListing(m, listing, irAsStored);
}

// A number that is not one in a labelled row.
TEST(Gaussian98Reader, ALetterInANumberOfALabelledRowIsRefused) {
  const std::string text = ReadFile(DataFile("gaussian98/h2o2_vcd.out"));
  const std::string msg = RefusalOfText(Replaced(text, "1016.3457              1321.0614\n Red",
                                                 "1016.3457              1321.06l4\n Red"),
                                        kFormat);
  EXPECT_NE(msg.find(":78:64: expected a number for the frequency of mode 3, found \"1321.06l4\""),
            std::string::npos)
      << msg;
}

TEST(Gaussian98Reader, BrokenFilesAreRefusedWithAClearMessage) {
  struct Case {
    const char* file;
    const char* phrase;
  } cases[] = {
      {"empty.out",
       ": the file ends without a frequency section (no line with \"Harmonic "
       "frequencies (cm\" in columns 2..25) and without an orientation block"},
      {"no_frequency_section.out", ": the file ends without a frequency section"},
      {"frequencies_without_orientation.out",
       ":50: found the frequency section without an orientation block before it"},
      {"atomic_number_120.out",
       ":56: atom 3 of the orientation block that starts on line 49 has "
       "atomic number 120, outside 0..92"},
      {"single_atom.out", ":43: a linear molecule of 1 atom has -2 vibrations"},
      {"text_inside_orientation.out", ":55: expected an atom line"},
      {"cut_in_displacement_row.out",
       ":89:47: expected a number for displacement z of atom 3 "
       "in mode 2, found the end of the line"},
      {"gaussian09_log.out",
       ":66:1: the file ends inside the frequency block of modes 1..3, "
       "before its displacement header (\"Atom AN\" in columns 2..8)"},
  };
  for (const Case& c : cases) {
    const std::string msg = Refusal(DataFile(std::string("gaussian98/bad/") + c.file), kFormat);
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << c.file << ": " << msg;
  }
}

}  // namespace
}  // namespace nmv
