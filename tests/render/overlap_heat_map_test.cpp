// The overlap heat map as recorded drawing operations: cells, binning of large matrices, the
// circled pairs, the colour scale and the hit tests of its frame.
#include "render/overlap_heat_map.h"

#include <gtest/gtest.h>

#include "render/colours.h"
#include "render/recording_surface.h"

namespace nmv {
namespace {

// A 3 x 4 map: the diagonal 1, 0.9, 0.5 (the last paired and under the mark), one off-diagonal
// cell 0.3 and the rest nearly zero.
OverlapHeatMap sample() {
  OverlapHeatMap m;
  m.title = "overlaps";
  m.rows = 3;
  m.cols = 4;
  m.overlap = {1.0, 0.0, 0.0, 0.0,   //
               0.0, 0.9, 0.3, 0.01,  //
               0.0, 0.0, 0.5, 0.0};
  m.pairedColumn = {0, 1, 2};
  return m;
}

std::vector<const RecordedOp*> opsOf(const RecordingSurface& s, OpKind kind) {
  std::vector<const RecordedOp*> out;
  for (const RecordedOp& op : s.ops())
    if (op.kind == kind) out.push_back(&op);
  return out;
}

TEST(OverlapHeatMap, ColoursRunFromWhiteToDarkRed) {
  EXPECT_EQ(OverlapColour(0), kWhite);
  EXPECT_EQ(OverlapColour(-1), kWhite);
  EXPECT_EQ(OverlapColour(1), 0x260080);  // RGB 128, 0, 38
  EXPECT_EQ(OverlapColour(2), 0x260080);
  EXPECT_EQ(OverlapColour(0.5), 0x4CB2FE);  // RGB 254, 178, 76
}

TEST(OverlapHeatMap, DrawsEveryCellAboveTheBlankAndCirclesLowPairs) {
  RecordingSurface s(600, 500);
  const OverlapHeatMap m = sample();
  const HeatMapFrame fr = DrawOverlapHeatMap(s, m);
  EXPECT_EQ(fr.rows, 3);
  EXPECT_EQ(fr.cols, 4);
  // Background first, then the four cells of 0.3 and more, each in its colour and place.
  const auto rects = opsOf(s, OpKind::Rectangle);
  ASSERT_GE(rects.size(), 5u);
  EXPECT_EQ(rects[0]->args, (std::vector<int>{0, 0, 601, 501}));
  struct Cell {
    int row, col;
    double v;
  };
  const Cell cells[] = {{0, 0, 1.0}, {1, 1, 0.9}, {1, 2, 0.3}, {2, 2, 0.5}};
  for (std::size_t k = 0; k < 4; ++k) {
    const RecordedOp& r = *rects[k + 1];
    EXPECT_EQ(r.brushColour, OverlapColour(cells[k].v)) << k;
    EXPECT_EQ(fr.ColAt(r.args[0]), cells[k].col) << k;
    EXPECT_EQ(fr.ColAt(r.args[2] - 1), cells[k].col) << k;
    EXPECT_EQ(fr.RowAt(r.args[1]), cells[k].row) << k;
    EXPECT_EQ(fr.RowAt(r.args[3] - 1), cells[k].row) << k;
  }
  EXPECT_EQ(rects[5]->brushStyle, BrushStyle::Clear);  // the axes box follows the cells
  // Row 0 is at the bottom, column 0 at the left.
  EXPECT_GT(rects[1]->args[1], rects[4]->args[1]);
  EXPECT_LT(rects[1]->args[0], rects[4]->args[0]);
  // Only the pair of 0.5 is circled, round the middle of its cell.
  const auto circles = opsOf(s, OpKind::Ellipse);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0]->penColour, kBlue);
  EXPECT_EQ(fr.ColAt((circles[0]->args[0] + circles[0]->args[2]) / 2), 2);
  EXPECT_EQ(fr.RowAt((circles[0]->args[1] + circles[0]->args[3]) / 2), 2);
  const auto texts = s.Trace("text");
  auto has = [&](const std::string& t) {
    for (const std::string& x : texts)
      if (x.find("'" + t + "'") != std::string::npos) return true;
    return false;
  };
  for (const char* t : {"overlaps", "mode of A", "mode of B", "overlap", "0.8", "1.0", "4"})
    EXPECT_TRUE(has(t)) << t;
}

TEST(OverlapHeatMap, LargeMatricesAreBinnedToPixels) {
  // 2000 x 2000 with the diagonal set: drawn as pixel bins, not as four million cells.
  OverlapHeatMap m;
  m.rows = m.cols = 2000;
  m.overlap.assign(2000u * 2000u, 0.0);
  for (int k = 0; k < 2000; ++k) m.overlap[static_cast<std::size_t>(k) * 2000 + k] = 1.0;
  RecordingSurface s(400, 300);
  const HeatMapFrame fr = DrawOverlapHeatMap(s, m);
  const auto rects = opsOf(s, OpKind::Rectangle);
  int cells = 0;
  for (const RecordedOp* r : rects)
    if (r->brushStyle == BrushStyle::Solid && r->args[0] >= fr.left && r->args[2] <= fr.right &&
        r->args[1] >= fr.top && r->args[3] <= fr.bottom)
      ++cells;
  // A diagonal crosses at most one bin per pixel column plus one per pixel row.
  EXPECT_GE(cells, std::max(fr.right - fr.left, fr.bottom - fr.top));
  EXPECT_LE(cells, (fr.right - fr.left) + (fr.bottom - fr.top));
}

TEST(OverlapHeatMap, FrameHitTestsFindTheCellUnderAPixel) {
  HeatMapFrame fr;
  fr.left = 100;
  fr.right = 200;  // 4 columns of 25 pixels
  fr.top = 50;
  fr.bottom = 110;  // 3 rows of 20 pixels, row 0 at the bottom
  fr.rows = 3;
  fr.cols = 4;
  EXPECT_EQ(fr.ColAt(99), -1);
  EXPECT_EQ(fr.ColAt(100), 0);
  EXPECT_EQ(fr.ColAt(124), 0);
  EXPECT_EQ(fr.ColAt(125), 1);
  EXPECT_EQ(fr.ColAt(199), 3);
  EXPECT_EQ(fr.ColAt(200), -1);
  EXPECT_EQ(fr.RowAt(109), 0);
  EXPECT_EQ(fr.RowAt(90), 0);
  EXPECT_EQ(fr.RowAt(89), 1);
  EXPECT_EQ(fr.RowAt(50), 2);
  EXPECT_EQ(fr.RowAt(49), -1);
  EXPECT_EQ(fr.CellLeft(4), 200);
  EXPECT_EQ(fr.CellBottom(0), 109);
}

}  // namespace
}  // namespace nmv
