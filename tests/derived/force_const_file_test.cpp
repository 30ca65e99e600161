// Force constants rebuilt from the modes, mass weighting and the "FILE.FC" layout.
#include "derived/force_const_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tests/test_support.h"

namespace nmv {
namespace {

TEST(ForceConstFile, WritesTheLowerTriangleInBlocksOfFiveColumns) {
  // Two atoms: rows 1..6 of columns 1..min(row, 5), then row 6 of column 6.
  MoleculeModel m;
  // Values are printed with six decimals in 14-character fields, after a four-character row
  // number, and each line ends with CRLF.
  AllocateModel(m, 2, 6);
  m.AtomCount = 2;
  m.ModeCount = 6;
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 6; ++c) m.ForceConst[r][c] = r + c / 10.0f;
  // This rounds to zero at six decimals but still prints its minus sign, as the last expected line
  // shows.
  m.ForceConst[6][6] = -0.0000004f;
  const std::string expected =
      "   1      1.100000\r\n"
      "   2      2.100000      2.200000\r\n"
      "   3      3.100000      3.200000      3.300000\r\n"
      "   4      4.100000      4.200000      4.300000      4.400000\r\n"
      "   5      5.100000      5.200000      5.300000      5.400000      5.500000\r\n"
      "   6      6.100000      6.200000      6.300000      6.400000      6.500000\r\n"
      "   6     -0.000000\r\n";
  EXPECT_EQ(ForceConstFileText(m), expected);

  test::TempDir dir;
  // The writer returns an empty optional on success. A folder that does not exist gives an error
  // value instead.
  EXPECT_FALSE(WriteForceConstFile(m, dir.file("FILE.FC")).has_value());
  EXPECT_EQ(test::ReadFile(dir.file("FILE.FC")), expected);
  EXPECT_TRUE(WriteForceConstFile(m, dir.file("missing/FILE.FC")).has_value());
}

TEST(ForceConstFile, BlocksEndWhereTheLastColumnIs) {
  MoleculeModel m;
  AllocateModel(m, 5, 15);
  m.AtomCount = 5;
  const std::string text = ForceConstFileText(m);
  // Blocks start at 1, 6, 11 and hold 15, 10 and 5 rows.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 30);
  // The last line is row 15 of the third block, holding columns 11 to 15. That is 4 + 5 * 14 + 2 =
  // 76 characters.
  EXPECT_EQ(text.substr(text.size() - 76),
            "  15      0.000000      0.000000      0.000000      0.000000      0.000000\r\n");
}

// One atom of mass 4, three modes along x, y and z.
MoleculeModel oneAtom(float fx, float fy, float fz) {
  MoleculeModel m;
  AllocateModel(m, 1, 3);
  m.AtomCount = 1;
  m.ModeCount = 3;
  m.AtomMass[1] = 4.0f;
  for (int k = 1; k <= 3; ++k) m.CartDisp[k][k] = 1.0f;
  m.Freq[1] = fx;
  m.Freq[2] = fy;
  m.Freq[3] = fz;
  return m;
}

TEST(ForceConstFromModes, SquaresTheFrequenciesKeepingTheSignOfImaginaryOnes) {
  MoleculeModel m = oneAtom(1302.828f, -2605.656f, 0.0f);
  ForceConstFromModes(m);
  // The frequencies are 1, -2 and 0 times 1302.828, so their squared ratios are 1 and 4. Each
  // diagonal element is the mass times that square over unit, with the sign of the frequency kept.
  const double unit = 15.569229f;
  EXPECT_FLOAT_EQ(m.ForceConst[1][1], static_cast<float>(4.0 * 1.0 / unit));
  EXPECT_FLOAT_EQ(m.ForceConst[2][2], static_cast<float>(-4.0 * 4.0 / unit));
  // A zero frequency contributes nothing. Each mode moves one axis only, so no off-diagonal
  // element appears.
  EXPECT_EQ(m.ForceConst[3][3], 0.0f);
  EXPECT_EQ(m.ForceConst[1][2], 0.0f);
  EXPECT_EQ(m.ForceConst[2][1], 0.0f);
}

TEST(ForceConstFromModes, SumsOverModesAndWeightsByBothMasses) {
  // Two atoms, six modes: mode k moves coordinate k, and mode 1 also coordinate 4.
  MoleculeModel m;
  AllocateModel(m, 2, 6);
  m.AtomCount = 2;
  m.ModeCount = 6;
  m.AtomMass[1] = 1.0f;
  m.AtomMass[2] = 16.0f;
  // Mode 1 moves coordinates 1 and 4 by s each and has twice the base frequency, giving lambda 4.
  // Every other mode moves only its own coordinate with lambda 1.
  const float s = std::sqrt(0.5f);
  for (int k = 1; k <= 6; ++k) {
    m.CartDisp[k][k] = 1.0f;
    m.Freq[k] = 1302.828f;
  }
  m.CartDisp[1][1] = s;
  m.CartDisp[4][1] = s;
  m.Freq[1] = 2.0f * 1302.828f;
  ForceConstFromModes(m);
  const double unit = 15.569229f;
  // Coordinates 1 (atom 1) and 4 (atom 2) share mode 1 (lambda 4) and coordinate 4 also has
  // mode 4 (lambda 1).
  EXPECT_NEAR(m.ForceConst[1][4], std::sqrt(1.0 * 16.0) * (s * 4.0 * s) / unit, 1e-6);
  EXPECT_NEAR(m.ForceConst[4][1], m.ForceConst[1][4], 1e-7);
  // Worked: 16 * (0.5 * 4 + 1) = 48, so the element is 48 / unit.
  EXPECT_NEAR(m.ForceConst[4][4], 16.0 * (s * 4.0 * s + 1.0) / unit, 1e-5);
  EXPECT_NEAR(m.ForceConst[1][1], 1.0 * (s * 4.0 * s) / unit, 1e-6);
  // Coordinate 5 is the y of atom 2, moved only by mode 5 with lambda 1: 16 / unit.
  EXPECT_NEAR(m.ForceConst[5][5], 16.0 / unit, 1e-6);
}

TEST(ForceConstFromModes, NeedsAsManyModesAsCoordinates) {
  MoleculeModel m;
  AllocateModel(m, 2, 3);
  m.AtomCount = 2;
  m.ModeCount = 3;
  // Two atoms have six coordinates, but only three modes are given, so the rebuild is refused.
  EXPECT_THROW(ForceConstFromModes(m), std::invalid_argument);
}

TEST(MassWeightForceConst, ScalesEveryElementBySquareRootsOfTheAtomMasses) {
  MoleculeModel m;
  AllocateModel(m, 2, 6);
  m.AtomMass[1] = 4.0f;
  m.AtomMass[2] = 9.0f;
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 6; ++c) m.ForceConst[r][c] = 2.0f;
  // Each element is multiplied by sqrt of the two coordinates' atom masses and divided by the
  // given factor. Coordinates 1 and 3 belong to atom 1, giving sqrt(4 * 4) = 4. Coordinates 3 and
  // 4 mix the atoms, giving sqrt(4 * 9) = 6. Coordinate 6 belongs to atom 2, giving 9.
  MassWeightForceConst(m, 548.58);
  EXPECT_FLOAT_EQ(m.ForceConst[1][3], static_cast<float>(4.0 * 2.0 / 548.58));
  EXPECT_FLOAT_EQ(m.ForceConst[3][4], static_cast<float>(6.0 * 2.0 / 548.58));
  EXPECT_FLOAT_EQ(m.ForceConst[6][6], static_cast<float>(9.0 * 2.0 / 548.58));
}

}  // namespace
}  // namespace nmv
