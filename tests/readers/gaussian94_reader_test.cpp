// Gaussian 94 reader through the load pipeline: own fixtures and broken input.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/readers/reader_test_support.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

using test::DataFile;
using test::ExpectFiveColumnListing;
using test::FiveColumnListing;
using test::Loaded;
using test::LoadInto;
using test::LoadText;
using test::ParseFiveColumnListing;
using test::ReadCoord;
using test::ReadFile;
using test::Refusal;
using test::Replaced;

constexpr InputFormatId kFormat = InputFormatId::Gaussian94;

TEST(Gaussian94Reader, LoadsFiveColumnBlocksAndTheCharges) {
  Loaded l;
  LoadInto(l, DataFile("gaussian94/formaldehyde.out"), kFormat);
  const MoleculeModel& m = l.model;
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_TRUE(l.user.messages.empty());
  EXPECT_EQ(m.AtomCount, 4);
  EXPECT_EQ(m.ModeCount, 6);  // blocks of five and one
  EXPECT_EQ(m.FirstMode, 1);
  EXPECT_EQ(m.LastMode, 6);
  EXPECT_EQ(l.form.Edit3, "6");
  EXPECT_EQ(l.form.Label2, "4 atoms");
  EXPECT_FALSE(l.form.Label3Visible);
  const char* symbols[] = {"", "C ", "H ", "H ", "O "};
  const int types[] = {0, 1, 4, 4, 2};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(m.AtomSymbol[i], symbols[i]);
    EXPECT_EQ(m.AtomType[i], types[i]);
  }
  EXPECT_EQ(m.AtomCharge[4], -0.480599f);
  // The standard orientation, printed after the Z-matrix orientation, wins.
  EXPECT_NEAR(ReadCoord(m, 4, 2), -0.696189f, 1e-6);
  EXPECT_EQ(m.Freq[6], 3411.2493f);
  EXPECT_EQ(m.IrIntensity[1], 11.0336f);   // km/mol as printed
  EXPECT_EQ(m.CartDisp[4][5], -0.60935f);  // atom 2, x, mode 5
  EXPECT_EQ(m.CartDisp[7][6], 0.60729f);   // atom 3, x, mode 6
  ExpectFiveColumnListing(
      m, ParseFiveColumnListing(ReadFile(DataFile("gaussian94/formaldehyde.out"))), 6);
}

TEST(Gaussian94Reader, ChargesFollowTheLastGeometry) {
  const std::string text = ReadFile(DataFile("gaussian94/formaldehyde.out"));
  const std::string charges =
      " Total atomic charges:\n              1\n  1  C    0.093868\n  2  H    0.193451\n"
      "  3  H    0.193280\n  4  O   -0.480599\n Sum of Mulliken charges=   0.00000\n";
  const std::string other =
      " Total atomic charges:\n              1\n  1  C    0.5\n  2  O   -0.5\n"
      "  3  H    0.25\n  4  H   -0.25\n Sum of Mulliken charges=   0.00000\n";
  const std::string standard = "                   Standard orientation:";
  // Charges printed only before the last orientation block are replaced by zeros.
  {
    Loaded l;
    LoadText(l, Replaced(Replaced(text, charges, ""), standard, other + standard), kFormat);
    ASSERT_TRUE(l.outcome.loaded);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(l.model.AtomCharge[i], 0.0f) << i;
  }
  // Two geometries and two charges blocks: the charges after the second geometry.
  {
    Loaded l;
    LoadText(l, Replaced(text, standard, other + standard), kFormat);
    ASSERT_TRUE(l.outcome.loaded);
    EXPECT_EQ(l.model.AtomCharge[1], 0.093868f);
    EXPECT_EQ(l.model.AtomCharge[4], -0.480599f);
  }
}

TEST(Gaussian94Reader, TheLineAfterSCFDoneIsPassedOver) {
  // An orientation header right after "SCF Done" is not seen: the Z-matrix geometry stays.
  const std::string text = ReadFile(DataFile("gaussian94/formaldehyde.out"));
  const std::string standard = "                   Standard orientation:";
  Loaded l;
  LoadText(l,
           Replaced(text, standard,
                    " SCF Done:  E(RHF) =  -113.2     A.U. after    9 cycles\n" + standard),
           kFormat);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_EQ(l.model.AtomSymbol[2], "O ");
  EXPECT_NEAR(ReadCoord(l.model, 2, 3), 1.2584f, 1e-6);
  EXPECT_EQ(l.model.AtomCharge[2], 0.193451f);  // the charges still follow
}

TEST(Gaussian94Reader, LinearMoleculeGetsThreeNMinusFiveModesInOneBlock) {
  // The Gaussian 90 fixture of CO2 in the Gaussian 94 layout: only the header's column 1 differs.
  const std::string text = Replaced(ReadFile(DataFile("gaussian90/co2_linear.out")),
                                    "0Harmonic frequencies", " Harmonic frequencies");
  Loaded l;
  LoadText(l, text, kFormat);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_TRUE(l.form.Label3Visible);
  EXPECT_EQ(l.model.ModeCount, 4);
  EXPECT_EQ(l.form.Edit3, "4");
  // Its charges header follows "SCF Done" directly, so it is the line passed over there.
  FiveColumnListing listing = ParseFiveColumnListing(text);
  listing.charges.clear();
  ExpectFiveColumnListing(l.model, listing, 4);
}

TEST(Gaussian94Reader, AZeroFrequencyLoadsWithItsIrIntensityAsPrinted) {
  // Nothing is divided by the frequency: the IR intensity is kept in km/mol.
  Loaded l;
  LoadInto(l, DataFile("gaussian94/zero_frequency.out"), kFormat);
  ASSERT_TRUE(l.outcome.loaded);
  EXPECT_EQ(l.model.Freq[2], 0.0f);
  EXPECT_EQ(l.model.IrIntensity[2], 11.8913f);
}

TEST(Gaussian94Reader, BrokenFilesAreRefusedWithAClearMessage) {
  struct Case {
    const char* file;
    const char* phrase;
  } cases[] = {
      {"empty.out",
       ": the file ends without a frequency section (no line with \"Harmonic "
       "frequencies (cm\" in columns 2..25) and without an orientation block (no "
       "line with \"Standard orientation\" in columns 20..39)"},
      {"no_frequency_section.out", ": the file ends without a frequency section"},
      {"charge_overflow.out",
       ":55:10: expected a number for the charge of atom 3, found "
       "\"********\""},
  };
  for (const Case& c : cases) {
    const std::string msg = Refusal(DataFile(std::string("gaussian94/bad/") + c.file), kFormat);
    EXPECT_NE(msg.find(c.phrase), std::string::npos) << c.file << ": " << msg;
  }
}

TEST(Gaussian94Reader, AGaussian90FileReadsAlikeButWithDipoleStrengths) {
  // The two layouts differ only in the frequency header's column 1, which this reader ignores.
  Loaded l;
  LoadInto(l, DataFile("gaussian90/formaldehyde.out"), kFormat);
  ASSERT_TRUE(l.outcome.loaded);
  // Its charges header follows "SCF Done" directly, so it is the line passed over there.
  FiveColumnListing listing =
      ParseFiveColumnListing(ReadFile(DataFile("gaussian90/formaldehyde.out")));
  listing.charges.clear();
  ExpectFiveColumnListing(l.model, listing, 6);
}

}  // namespace
}  // namespace nmv
