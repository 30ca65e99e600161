// S-matrix reader, both variants, through the load pipeline.
#include <gtest/gtest.h>

#include "load/load_pipeline.h"
#include "model/errors.h"
#include "tests/readers/reader_test_support.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

using Loader = test::PipelineLoader<InputFormatId::Kvat>;

// Builds a path under tests/data/kvat of the source tree; data("") names the folder itself, which
// the "a folder" refusal case opens.
std::string data(const std::string& name) {
  return test::SourceDir() + "/tests/data/kvat/" + name;
}

// Beyond the counts and the two-character right-aligned symbols, this checks that each mode's
// DipStrength is the squared length of its electric dipole and each RotStrength the dot product of
// its electric and magnetic dipoles. It also checks the form state the pipeline leaves behind.
TEST(KvatReader, LoadsTheBundledExampleWithDipolesAndStrengths) {
  Loader l;
  ASSERT_TRUE(l.load(test::SourceDir() + "/examples/chfclbrf.inp", InputFormatId::Kvat).loaded);
  const MoleculeModel& m = l.model;
  EXPECT_EQ(m.AtomCount, 5);
  EXPECT_EQ(m.ModeCount, 9);
  EXPECT_EQ(m.ModeCountAlt, 9);
  EXPECT_EQ(m.AtomSymbol[1], " C");
  EXPECT_EQ(m.AtomSymbol[5], "Br");
  EXPECT_EQ(m.AtomType[4], 17);
  EXPECT_FLOAT_EQ(m.Freq[9], 2995.904f);
  EXPECT_FLOAT_EQ(m.CartDisp[1][1], 0.364980f);
  EXPECT_FLOAT_EQ(m.CartDisp[3][2], 0.117504f);
  for (int k = 1; k <= 9; ++k) {
    // Sums run in double and are narrowed to float only for the comparison, so rounding in the
    // test cannot drift from the stored strength.
    double d = 0, r = 0;
    for (int a = 1; a <= 3; ++a) {
      d += double(m.ElDipole[k][a]) * m.ElDipole[k][a];
      r += double(m.ElDipole[k][a]) * m.MagDipole[k][a];
    }
    EXPECT_FLOAT_EQ(m.DipStrength[k], float(d));
    EXPECT_FLOAT_EQ(m.RotStrength[k], float(r));
  }
  EXPECT_NE(m.RotStrength[1], 0.0f) << "a chiral molecule has rotatory strengths";
  EXPECT_EQ(m.NeighbourCount[1], 4) << "C bonded to H, F, Cl and Br";
  // Edit1 shows Freq[9] to two decimals (2995.904 gives "2995.90"), the same mode SpinEdit1 and
  // Edit3 name.
  EXPECT_EQ(l.form.Label2, "5 atoms");
  EXPECT_TRUE(l.form.Button4Visible);
  EXPECT_EQ(l.form.Edit3, "9");
  EXPECT_EQ(l.form.SpinEdit1, 9);
  EXPECT_EQ(l.form.Edit1, "2995.90");
}

// The same cof.inp is read by both variants. Kvat takes type 8 as oxygen and 6 as carbon; KvatOld
// treats the numbers as short codes, and both become " X".
TEST(KvatReader, VariantsDifferInWhatTheTypeNumberMeans) {
  Loader kvat, old;
  ASSERT_TRUE(kvat.load(data("cof.inp"), InputFormatId::Kvat).loaded);
  ASSERT_TRUE(old.load(data("cof.inp"), InputFormatId::KvatOld).loaded);
  EXPECT_EQ(kvat.model.AtomSymbol[1], " O");
  EXPECT_EQ(kvat.model.AtomSymbol[2], " C");
  EXPECT_EQ(old.model.AtomSymbol[1], " X") << "code 8 has no label of its own";
  EXPECT_EQ(old.model.AtomSymbol[2], " X");
  // O-C 1.13 A: bonded by atomic number (0.83 + 0.8) and by short code 8 and 6 (0.83 + 0.83).
  EXPECT_EQ(kvat.model.NeighbourCount[1], 1);
  EXPECT_EQ(old.model.NeighbourCount[1], 1);
  // CO is linear, yet loading through the pipeline leaves Label3 hidden.
  EXPECT_TRUE(kvat.form.Label3Visible == false) << "the linear label is the readers' business";
}

TEST(KvatReader, FewerFrequenciesThanModesLeaveTheRestZero) {
  Loader l;
  ASSERT_TRUE(l.loadText("3 3 1\n1 0 0 0\nhead\n1 1 .1 0 0\n1 2 0 .1 0\n1 3 0 0 .1\n"
                         "1\n100.0 200.0 300.0 400.0 500.0 600.0 700.0\n1 2 3 4 5 6\n",
                         InputFormatId::Kvat)
                  .loaded);
  EXPECT_EQ(l.model.ModeCount, 3);
  EXPECT_FLOAT_EQ(l.model.Freq[1], 100.0f);
  EXPECT_EQ(l.model.Freq[2], 0.0f);
  // After one frequency no line is skipped: the rest of that line is the dipole record.
  EXPECT_FLOAT_EQ(l.model.ElDipole[1][1], 200.0f);
  EXPECT_FLOAT_EQ(l.model.MagDipole[1][3], 700.0f);
}

// A frequency line yields at most six values. Here 1..6 fill Freq[1..6], the seventh number 99 is
// dropped, and Freq[7] comes from the next line's 8.
TEST(KvatReader, ASeventhValueOnAFrequencyLineIsLost) {
  Loader l;
  std::string text = "7 7 1\n1 0 0 0\nhead\n";
  for (int j = 1; j <= 7; ++j) text += "1 " + std::to_string(j) + " 0 0 0.1\n";
  text += "7\n1 2 3 4 5 6 99\n8\n";
  ASSERT_TRUE(l.loadText(text, InputFormatId::Kvat).loaded);
  EXPECT_FLOAT_EQ(l.model.Freq[6], 6.0f);
  EXPECT_FLOAT_EQ(l.model.Freq[7], 8.0f);
}

// Every bad input leaves the previously loaded model and form exactly as they were.
TEST(KvatReader, BadInputGivesAClearErrorAndKeepsThePreviousModel) {
  struct Case {
    std::string name;
    std::string path;  // a file, or "" to write `text`
    std::string text;
    InputFormatId format;
    const char* phrase;  // in the error, or in the user's message for a quiet refusal
    bool quiet;          // refused with a message box instead of an error
  } cases[] = {
      {"missing file", data("no-such-file.inp"), "", InputFormatId::Kvat, "No such file", false},
      {"a folder", data(""), "", InputFormatId::Kvat, "folder", false},
      {"empty file", "", "", InputFormatId::Kvat, "", true},
      {"text header", data("bad/text_header.inp"), "", InputFormatId::Kvat, "Cannot read the file",
       true},
      {"binary file", data("bad/binary.bin"), "", InputFormatId::Kvat, "Cannot read the file",
       true},
      {"billions of atoms", data("bad/billions.inp"), "", InputFormatId::Kvat,
       "Cannot read the file", true},
      {"model beyond int32", data("bad/huge_model.inp"), "", InputFormatId::Kvat, "overflow",
       false},
      {"cut in atoms", data("bad/truncated_atoms.inp"), "", InputFormatId::Kvat,
       "atom record 2 of 2", false},
      {"cut in displacements", data("bad/truncated_displacements.inp"), "", InputFormatId::Kvat,
       "displacement record of atom 2 mode 1", false},
      {"type 93", "", "1 1 1\n93 0 0 0\nh\n1 1 0 0 1\n1\n100\n", InputFormatId::Kvat,
       "atomic number 93, expected 0..92", false},
      {"type -1", "", "1 1 1\n-1 0 0 0\nh\n1 1 0 0 1\n1\n100\n", InputFormatId::Kvat,
       "atomic number -1", false},
      {"old type -1", "", "1 1 1\n-1 0 0 0\nh\n1 1 0 0 1\n1\n100\n", InputFormatId::KvatOld,
       "type -1", false},
      {"F greater than M", "", "1 1 1\n6 0 0 0\nh\n1 1 0 0 1\n2\n100 200\n", InputFormatId::Kvat,
       "frequency count 2", false},
      {"bad number", "", "1 1 1\n6 0 0 0\nh\n1 1 0 0 1,5\n1\n100\n", InputFormatId::Kvat,
       ":4:9: expected a number, found \"1,5\"", false},
      {"no modes", "", "0 0 1\n6 0 0 0\nh\n0\n", InputFormatId::Kvat, "mode count of 0", false},
      // A few bytes of header may not claim a model of tens of MB the file cannot fill.
      {"many modes of one atom", "", "500000 0 1\n", InputFormatId::Kvat,
       ":1: 1 atoms and 500000 modes cannot fit in the 0 bytes left", false},
      {"many modes without atoms", "", "900000 0 0\n", InputFormatId::Kvat,
       ":1: 900000 modes without atoms cannot fit in the 0 bytes left", false},
  };
  // Every case starts from a good cof.inp load (two atoms) and snapshots the form, Freq and one
  // coordinate. After the bad load all of these must be unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loader l;
    ASSERT_TRUE(l.load(data("cof.inp"), InputFormatId::Kvat).loaded);
    const TForm2State formBefore = l.form;
    const std::vector<float> freqBefore = l.model.Freq;
    const float coordBefore = l.model.Coords[2][3];
    try {
      LoadOutcome r = c.path.empty() ? l.loadText(c.text, c.format) : l.load(c.path, c.format);
      // Reaching here means nothing was thrown, which is right only for a quiet refusal.
      EXPECT_TRUE(c.quiet) << "no error";
      EXPECT_FALSE(r.loaded);
      if (*c.phrase) {
        ASSERT_FALSE(l.user.messages.empty());
        EXPECT_NE(l.user.messages.back().find(c.phrase), std::string::npos)
            << l.user.messages.back();
      }
    } catch (const LoadError& e) {
      EXPECT_FALSE(c.quiet) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << e.what();
    }
    EXPECT_EQ(l.model.AtomCount, 2);
    EXPECT_EQ(l.model.Freq, freqBefore);
    EXPECT_EQ(l.model.Coords[2][3], coordBefore);
    EXPECT_EQ(l.form.Edit3, formBefore.Edit3);
    EXPECT_EQ(l.form.Label2, formBefore.Label2);
    // CheckedFormat is the one form field that follows the requested format even when the load is
    // refused.
    EXPECT_EQ(l.form.CheckedFormat, c.format);
  }
}

// A full analysis (3N-6 orthonormal modes of the element table's masses, every frequency) gives
// back its Hessian; anything less gives none: a partial set, other masses, the old variant.
TEST(KvatReader, AFullAnalysisGivesItsHessianBack) {
  // Water has three atoms, so a full analysis has 3N-6 = 3 modes and, when it is accepted, a 9x9
  // Hessian of 81 entries. Changing type 8 to 16 changes the masses the modes were made with.
  // Changing the count 3 to 2 drops a frequency. Both must give no Hessian.
  const std::string water = test::ReadFile(data("water_full_modes.inp"));
  struct Case {
    const char* name;
    std::string text;
    InputFormatId format;
    bool hessian;
  };
  const Case cases[] = {
      {"full", water, InputFormatId::Kvat, true},
      {"old variant", water, InputFormatId::KvatOld, false},
      {"other masses", test::Replaced(water, "\n   8   0.0", "\n  16   0.0"), InputFormatId::Kvat,
       false},
      {"a frequency missing", test::Replaced(water, "3\n    1625.120", "2\n    1625.120"),
       InputFormatId::Kvat, false},
      {"too few modes (CO with three)", test::ReadFile(data("cof.inp")), InputFormatId::Kvat,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loader l;
    ASSERT_TRUE(l.loadText(c.text, c.format).loaded);
    EXPECT_EQ(l.model.Hessian.size(), c.hessian ? 81u : 0u);
  }
  Loader l;
  // Loaded without naming a format, the full water input is expected to keep its Hessian.
  ASSERT_TRUE(l.loadText(water).loaded);
  // The water force field the modes were made from: H_y1y1 of the oxygen, hartree/bohr^2.
  EXPECT_NEAR(l.model.Hessian[1 * 9 + 1], 0.672665, 1e-4);
  EXPECT_FLOAT_EQ(l.model.AtomMass[1], 15.999f);
}

}  // namespace
}  // namespace nmv
