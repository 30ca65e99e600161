// The S-matrix file "filef.inp": layout, line ends and write failures.
#include "derived/smatrix_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/test_support.h"

namespace nmv {
namespace {

MoleculeModel twoAtoms(int modes) {
  MoleculeModel m;
  AllocateModel(m, 2, modes);
  m.AtomCount = 2;
  m.ModeCount = modes;
  m.AtomType[1] = 6;
  m.AtomType[2] = 8;
  m.Coords[1][1] = 1.5f;
  m.Coords[1][2] = -0.25f;
  m.Coords[1][3] = 10.0f;
  m.Coords[2][3] = -1.125f;
  for (int j = 1; j <= modes; ++j) {
    m.Freq[j] = 100.0f * j + 0.5f;
    // Each displacement is 0.125 * row - 0.0625 * mode, so row 1 of mode 1 is 0.0625 and row 4 of
    // mode 1 is 0.4375.
    for (int r = 1; r <= 6; ++r) m.CartDisp[r][j] = 0.125f * r - 0.0625f * j;
  }
  return m;
}

TEST(SMatrixFile, WritesHeaderAtomsDisplacementsAndFrequencies) {
  const MoleculeModel m = twoAtoms(2);
  // Displacement lines go atom by atom and then mode by mode, each giving the x, y and z rows of
  // that atom. The frequencies take 12-character fields with three decimals, and no CRLF follows
  // the last one.
  const std::string expected =
      "    2    2    2\r\n"
      "   6   1.50000  -0.25000  10.00000\r\n"
      "   8   0.00000   0.00000  -1.12500\r\n"
      " Atom Mode X-disp y-disp z-disp\r\n"
      "    1    1    0.062500    0.187500    0.312500\r\n"
      "    1    2    0.000000    0.125000    0.250000\r\n"
      "    2    1    0.437500    0.562500    0.687500\r\n"
      "    2    2    0.375000    0.500000    0.625000\r\n"
      "2\r\n"
      "     100.500     200.500";
  EXPECT_EQ(SMatrixFileText(m), expected);
}

TEST(SMatrixFile, FrequenciesGoSixToALineWithoutATrailingLineEndUnlessTheLastIsASixth) {
  struct Case {
    int modes;
    const char* tail;
  };
  // A sixth frequency closes its line with CRLF, and a seventh starts a new line that has none.
  const Case cases[] = {
      {6, "     600.500\r\n"},
      {7, "     600.500\r\n     700.500"},
      {12, "    1200.500\r\n"},
  };
  for (const Case& c : cases) {
    const std::string text = SMatrixFileText(twoAtoms(c.modes));
    const std::string tail = c.tail;
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << c.modes;
    const std::size_t count = text.rfind(std::to_string(c.modes) + "\r\n");
    ASSERT_NE(count, std::string::npos);
    const std::string freqs = text.substr(count);
    // Counted from the mode-count line, the newlines are 1 plus the full lines of six: 2 for 6 and
    // 7 modes, 3 for 12.
    EXPECT_EQ(std::count(freqs.begin(), freqs.end(), '\n'), 1 + c.modes / 6) << c.modes;
  }
}

TEST(SMatrixFile, WritesTheWholeFileOrReportsWhyNot) {
  test::TempDir dir;
  const MoleculeModel m = twoAtoms(3);
  // An empty optional means the whole text was written. A missing folder returns a message that is
  // not empty.
  EXPECT_FALSE(WriteSMatrixFile(m, dir.file("filef.inp")).has_value());
  EXPECT_EQ(test::ReadFile(dir.file("filef.inp")), SMatrixFileText(m));
  const auto err = WriteSMatrixFile(m, dir.file("missing/filef.inp"));
  ASSERT_TRUE(err.has_value());
  EXPECT_FALSE(err->empty());
}

}  // namespace
}  // namespace nmv
