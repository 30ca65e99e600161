// The comparison as the window and the command show it: header, table rows, heat map, files.
#include "appcore/mode_comparison_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "model/replacing_file.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

// Two atoms (C, O) along z with two modes that B holds the other way round.
MoleculeModel twoModes(bool swapped) {
  // C sits at the origin and O at z = 1.13. CartDisp row 3(atom-1)+axis holds a mode's
  // displacements, so rows 3 and 6 (the two z values) make the stretch and rows 1 and 4 (the two x
  // values) make the bend.
  MoleculeModel m;
  AllocateModel(m, 2, 2);
  m.AtomCount = 2;
  m.ModeCount = 2;
  m.AtomSymbol[1] = " C";
  m.AtomSymbol[2] = " O";
  m.AtomMass[1] = 12;
  m.AtomMass[2] = 16;
  m.Coords[2][3] = 1.13f;
  // swapped puts the stretch in mode 2 and the bend in mode 1, so each A mode pairs with the
  // other-numbered B mode.
  const int stretch = swapped ? 2 : 1, bend = swapped ? 1 : 2;
  m.CartDisp[3][stretch] = 0.8f;
  m.CartDisp[6][stretch] = -0.6f;
  m.CartDisp[1][bend] = 0.6f;
  m.CartDisp[4][bend] = -0.45f;
  m.Freq[stretch] = 2143;
  m.Freq[bend] = 500;
  return m;
}

TEST(ModeComparisonJob, HeaderRowsAndHeatMapFollowThePairs) {
  // The geometries are identical, so the RMSD is 0. A mode 1 pairs with B mode 2 at the same
  // 2143.00, with a shift of 0.00 and an overlap of 1.000. Both pairs change number, so reordered
  // counts 2.
  const ModeComparisonView v = CompareLoaded(twoModes(false), twoModes(true), "a.out", "b.out");
  EXPECT_EQ(ComparisonHeader(v),
            "A: a.out, 2 modes\nB: b.out, 2 modes\n2 atoms taken in the same order; RMSD after "
            "laying B onto A 0.0000 A\n");
  const std::vector<CompareTableRow> rows = CompareTableRows(v);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].cells,
            (std::vector<std::string>{"1", "2143.00", "2", "2143.00", "0.00", "1.000"}));
  EXPECT_EQ(rows[1].modeA, 2);
  EXPECT_EQ(rows[1].cells[2], "1");
  EXPECT_FALSE(rows[0].low);
  EXPECT_EQ(v.summary.reordered, 2);

  const OverlapHeatMap map = HeatMapOf(v);
  EXPECT_EQ(map.rows, 2);
  EXPECT_EQ(map.cols, 2);
  // pairedColumn is 0-based: row 0 pairs with column 1 and row 1 with column 0. Entry 1 of the
  // flat overlap list is an off-diagonal cell, which holds a paired overlap of 1.
  EXPECT_EQ(map.pairedColumn, (std::vector<int>{1, 0}));
  EXPECT_NEAR(map.overlap[1], 1.0, 1e-6);
  EXPECT_NE(map.title.find("a.out"), std::string::npos);
}

TEST(ModeComparisonJob, WritesCsvAndRefusesOtherNamesLeavingOldFiles) {
  // Comparing a model with itself is enough for the file tests. File names are recognised by
  // extension regardless of case.
  const ModeComparisonView v = CompareLoaded(twoModes(false), twoModes(false), "a", "a");
  test::TempDir dir;
  WriteComparisonFile(dir.file("p.CSV"), v, 400, 300);
  EXPECT_EQ(test::ReadFile(dir.file("p.CSV")).rfind("mode_a,freq_a/cm-1,", 0), 0u);
  EXPECT_TRUE(IsComparisonFileName("x.Svg"));
  EXPECT_FALSE(IsComparisonFileName("x.gif"));
  test::WriteFile(dir.file("old.gif"), "old");
  // A .gif name is refused with runtime_error and the existing old.gif keeps its contents. A
  // missing folder raises SaveError instead.
  EXPECT_THROW(WriteComparisonFile(dir.file("old.gif"), v, 400, 300), std::runtime_error);
  EXPECT_EQ(test::ReadFile(dir.file("old.gif")), "old");
  EXPECT_THROW(WriteComparisonFile(dir.file("no/such/p.csv"), v, 400, 300), SaveError);
}

}  // namespace
}  // namespace nmv
