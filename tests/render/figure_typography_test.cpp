// Figure texts: the program's ASCII notation set with superscripts, Greek letters and minus signs.
#include "render/figure_typography.h"

#include <gtest/gtest.h>

#include "render/recording_surface.h"

namespace nmv {
namespace {

// FigureText writes a power of ten in e notation as ×10 with a superscript exponent, dropping a
// mantissa of 1, a plus sign and leading zeros. It sets cm-1 and cm^-1 as cm⁻¹, writes epsilon and
// delta as ε and Δ, and turns a hyphen that starts a number into a minus sign.
TEST(FigureTypography, SetsUnitsPowersGreekLettersAndMinusSigns) {
  const struct {
    const char* ascii;
    const char* figure;
  } cases[] = {
      {"wavenumber / cm^-1", "wavenumber / cm⁻¹"},
      {"frequency/cm-1", "frequency/cm⁻¹"},
      {"Lorentzian, FWHM 10 cm-1", "Lorentzian, FWHM 10 cm⁻¹"},
      {"epsilon / L mol^-1 cm^-1", "ε / L mol⁻¹ cm⁻¹"},
      {"delta epsilon / L mol^-1 cm^-1", "Δε / L mol⁻¹ cm⁻¹"},
      {"D / 1e-40 esu^2 cm^2 per cm^-1", "D / 10⁻⁴⁰ esu² cm² per cm⁻¹"},
      {"R / 1e-44 esu^2 cm^2", "R / 10⁻⁴⁴ esu² cm²"},
      {"5e-05", "5×10⁻⁵"},
      {"-2.5e+05", "−2.5×10⁵"},
      {"1e+00", "10⁰"},
      {"-20", "−20"},
      {"-0.5", "−0.5"},
      {"(-3)", "(−3)"},
      {"x = -7", "x = −7"},
      {"0.00000", "0.00000"},
      {"well-known C-H stretch", "well-known C-H stretch"},  // hyphens stay hyphens
      {"ε / L mol⁻¹ cm⁻¹", "ε / L mol⁻¹ cm⁻¹"},              // already set: unchanged
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FigureText(c.ascii), c.figure) << c.ascii;
}

// FigureMinusSigns changes nothing but minus signs: 1E-8 and D^2 keep their ASCII form, and
// leading spaces stay, so padded columns keep their width.
TEST(FigureTypography, MinusSignsAloneKeepTheOtherCharacters) {
  const struct {
    const char* text;
    const char* figure;
  } cases[] = {
      {"    -12.50", "    −12.50"},
      {"R =   -0.12345 1E-8 D^2", "R =   −0.12345 1E-8 D^2"},
      {"D =    0.00783 D^2", "D =    0.00783 D^2"},
      {"Br5", "Br5"},
  };
  for (const auto& c : cases) EXPECT_EQ(FigureMinusSigns(c.text), c.figure) << c.text;
  // CharacterCount counts code points, not bytes: ⁻, ¹ and − each take several bytes in UTF-8 but
  // count once.
  EXPECT_EQ(CharacterCount("cm⁻¹"), 4);
  EXPECT_EQ(CharacterCount("−20"), 3);
  EXPECT_EQ(CharacterCount("abc"), 3);
}

// The wrapper reports the target's size and passes pen colour, moves and lines through unchanged.
// The target records four calls in order, and its LineTo starts at the MoveTo point. Text reaches
// it with its minus sign set.
TEST(FigureTypography, TheFigureSurfaceSetsTextsAndPassesTheRestOn) {
  RecordingSurface target(100, 80);
  FigureTextSurface s(target);
  EXPECT_EQ(s.Width(), 100);
  EXPECT_EQ(s.Height(), 80);
  s.SetPenColour(0x123456);
  EXPECT_EQ(target.PenColour(), 0x123456);
  s.MoveTo(1, 2);
  s.LineTo(3, 4);
  s.TextOut(5, 6, "   -634.78");
  ASSERT_EQ(target.ops().size(), 4u);
  EXPECT_EQ(target.ops()[2].kind, OpKind::LineTo);
  EXPECT_EQ(target.ops()[2].from.x, 1);
  EXPECT_EQ(target.ops()[3].kind, OpKind::TextOut);
  EXPECT_EQ(target.ops()[3].text, "   −634.78");
}

}  // namespace
}  // namespace nmv
