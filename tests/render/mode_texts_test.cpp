// Number formats of the mode texts and the captions.
#include "render/mode_texts.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/render/test_molecules.h"

namespace nmv {
namespace {

TEST(FormatDecimal, RoundsHalvesAwayFromZeroOnTheDecimalDigits) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {1595.25, 1, "1595.3"},
      {0.125, 2, "0.13"},
      {-0.125, 2, "-0.13"},
      {2.5, 0, "3"},
      {0.1, 5, "0.10000"},
      {99.995, 2, "100.00"},
      {9.96, 1, "10.0"},
      {0.0, 2, "0.00"},
      {-0.000001, 5, "0.00000"},
      {-2.5e-9 * 1e8, 5, "-0.25000"},
      {1234567.891, 2, "1234567.89"},
      {0.004, 2, "0.00"},
      {0.005, 2, "0.01"},
      {1e-30, 3, "0.000"},
      {123.0, 0, "123"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDecimal(c.value, c.decimals), c.text) << c.value;
}

TEST(FormatRight, PadsToTheWidth) {
  EXPECT_EQ(FormatRight(1595.25, 10, 2), "   1595.25");
  EXPECT_EQ(FormatRight(-0.25, 10, 5), "  -0.25000");
  EXPECT_EQ(FormatRight(12345678901.0, 10, 2), "12345678901.00");
  EXPECT_EQ(FormatRight(7, 4), "   7");
  EXPECT_EQ(FormatRight(123, 2), "123");
}

TEST(ModeTexts, NumbersAndCaptions) {
  MoleculeModel m = test::Triatomic();
  const ModeTexts t = MakeModeTexts(m, 1, false);
  EXPECT_EQ(t.number, "   1");
  EXPECT_EQ(t.frequency, "   1595.25");
  EXPECT_EQ(t.dipole, "D =    0.31250 D^2");
  EXPECT_EQ(t.rotatory, "R =   -0.25000 1E-8 D^2");
  EXPECT_EQ(ModePictureCaption(m, 1), "Mode 1 (1595.3 cm-1); press <m> to see menu.");
  EXPECT_EQ(VibrationCaption(m, 2), "Mode 2 (3657.5 cm-1);  <esc> to quit ");

  // Strengths that the file left unknown (overflowed fields).
  m.DipStrength[1] = std::numeric_limits<float>::quiet_NaN();
  m.RotStrengthRead[1] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(MakeModeTexts(m, 1, false).dipole, "D =    unknown D^2");
  EXPECT_EQ(MakeModeTexts(m, 1, true).rotatory, "R =    unknown 1E-8 D^2");
}

TEST(ModeBandTip, NamesTheModeAndItsThreeLargestCoordinates) {
  MoleculeModel m = test::Triatomic();
  m.AtomTypeIsAtomicNumber = true;  // its types are atomic numbers: O and H weigh as such
  // Mode 2: H2 moves along x (a bond stretch and a bend), H3 out of the plane (second order).
  EXPECT_EQ(ModeBandCharacterText(m, 2), "O1-H2 stretch 89 %, H2-O1-H3 bend 11 %");
  EXPECT_EQ(ModeBandTip(m, 2), "Mode 2 (3657.5 cm-1)\nO1-H2 stretch 89 %, H2-O1-H3 bend 11 %");
  EXPECT_EQ(ModeBandTip(m, 0), "");
  EXPECT_EQ(ModeBandTip(m, 3), "");
  // Deuterium names its coordinates.
  m.AtomMass[2] = 2.0141018f;
  EXPECT_EQ(ModeBandCharacterText(m, 2).rfind("O1-D2 stretch", 0), 0u)
      << ModeBandCharacterText(m, 2);
}

}  // namespace
}  // namespace nmv
