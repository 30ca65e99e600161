// ORCA's .hess file: the Hessian in column blocks of any width, atoms, dipole derivatives.
#include "readers/orca_hess_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace nmv {
namespace {

// Two atoms (6 coordinates): H_ij = 10 i + j, in blocks of `width` columns.
std::string hessText(int width, bool dipoles) {
  // The Hessian section opens with its dimension: 6 = 3 coordinates x 2 atoms.
  std::string s = "\n$orca_hessian_file\n\n$hessian\n6\n";
  // Width 5 gives one block of columns 0 to 4 and another of column 5; width 6 gives a single
  // block.
  for (int b = 0; b < 6; b += width) {
    s += "        ";
    for (int j = b; j < std::min(b + width, 6); ++j) s += "   " + std::to_string(j);
    s += "\n";
    for (int i = 0; i < 6; ++i) {
      s += "  " + std::to_string(i);
      for (int j = b; j < std::min(b + width, 6); ++j)
        s += "  " + std::to_string(10 * i + j) + ".0E+00";
      s += "\n";
    }
  }
  // Each atom row holds the symbol, the mass, then x, y and z.
  s += "\n$atoms\n2\n H     1.00800    0.0 0.0 0.0\n Cl   35.45300    0.0 0.0 2.4\n";
  if (dipoles) {
    s += "\n$dipole_derivatives\n6\n";
    for (int i = 0; i < 6; ++i) s += " 0.1 0.2 " + std::to_string(i) + ".5\n";
  }
  return s + "\n$end\n";
}

TEST(OrcaHessFile, ReadsBlocksOfFiveOrSixColumnsAndTheAtoms) {
  for (const int width : {5, 6}) {
    SCOPED_TRACE(width);
    const auto h = ParseOrcaHessFile(hessText(width, true));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->atoms, 2);
    ASSERT_EQ(h->hessian.size(), 36u);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) EXPECT_EQ(h->hessian[6 * i + j], 10 * i + j);
    EXPECT_EQ(h->masses, (std::vector<double>{1.008, 35.453}));
    EXPECT_EQ(h->xyz, (std::vector<double>{0, 0, 0, 0, 0, 2.4}));
    ASSERT_EQ(h->dipoleDerivatives.size(), 18u);
    // Three values are stored per coordinate, row by row, so 3 * 4 + 2 is row 4's third value: 4 +
    // 0.5.
    EXPECT_EQ(h->dipoleDerivatives[3 * 4 + 2], 4.5);
  }
  const auto plain = ParseOrcaHessFile(hessText(5, false));
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->dipoleDerivatives.empty());
}

TEST(OrcaHessFile, RefusesWhatCannotBeRead) {
  const std::string good = hessText(5, true);
  const std::string cases[] = {
      good.substr(0, good.find("$atoms")),            // no atoms
      good.substr(good.find("$atoms")),               // no Hessian
      good.substr(0, good.find("  3  30.0")) + "\n",  // cut in a block
      [&] {
        std::string s = good;
        // The 8 characters "$atoms\n2" become "$atoms\n3", a count that disagrees with the 6 x 6
        // Hessian and with the two atom rows that follow.
        s.replace(s.find("$atoms\n2"), 8, "$atoms\n3");  // three atoms for a 6 x 6 Hessian
        return s;
      }(),
  };
  // Every case must give an empty result.
  for (const std::string& text : cases) EXPECT_FALSE(ParseOrcaHessFile(text)) << text;
}

}  // namespace
}  // namespace nmv
