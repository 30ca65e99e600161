// Spectrum figures as recorded drawing operations: background, axes, sticks, curves, texts.
#include "render/spectrum_figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/colours.h"
#include "render/recording_surface.h"

namespace nmv {
namespace {

SpectrumFigure sample() {
  SpectrumFigure f;
  f.title = "ir spectrum of x";
  f.yLabel = "epsilon / L mol^-1 cm^-1";
  f.xFrom = 1000;
  f.xTo = 2000;
  f.curves.push_back({{1000, 1500, 2000}, {0, 10, NAN}, kBlack, 2, "computed"});
  f.sticks.x = {1200, 1500, 2500};  // the last lies outside the range
  f.sticks.y = {5, -10, 3};
  f.sticks.selected = 1;
  f.notes = {"scale factor 0.97000"};
  return f;
}

std::vector<const RecordedOp*> opsOf(const RecordingSurface& s, OpKind kind) {
  std::vector<const RecordedOp*> out;
  for (const RecordedOp& op : s.ops())
    if (op.kind == kind) out.push_back(&op);
  return out;
}

TEST(SpectrumFigure, DrawsAxesSticksCurvesAndTexts) {
  RecordingSurface s(800, 500);
  const FigureFrame fr = DrawSpectrumFigure(s, sample());
  // A white background over the whole surface comes first.
  const auto rects = opsOf(s, OpKind::Rectangle);
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(rects[0]->args, (std::vector<int>{0, 0, 801, 501}));
  EXPECT_EQ(rects[0]->brushColour, kWhite);
  // The y range covers the negative stick and the curve's top, with a margin.
  EXPECT_LT(fr.yFrom, -10);
  EXPECT_GT(fr.yTo, 10);
  EXPECT_EQ(fr.PixelX(1000), fr.left);
  EXPECT_EQ(fr.PixelX(2000), fr.right);
  // Sticks: two inside the range, the selected one wide and orange, all from the zero line.
  std::vector<const RecordedOp*> sticks;
  for (const RecordedOp* op : opsOf(s, OpKind::LineTo))
    if (op->from.x == op->args[0] && op->from.y == fr.PixelY(0) &&
        (op->penColour == kRed || op->penColour == sample().sticks.selectedColour))
      sticks.push_back(op);
  ASSERT_EQ(sticks.size(), 2u);
  EXPECT_EQ(sticks[0]->args[0], fr.PixelX(1200));
  EXPECT_EQ(sticks[0]->penWidth, 1);
  EXPECT_EQ(sticks[1]->args[0], fr.PixelX(1500));
  EXPECT_EQ(sticks[1]->args[1], fr.PixelY(-10));
  EXPECT_EQ(sticks[1]->penWidth, 3);
  // The curve: one segment from 1000 to 1500; the NaN point breaks it (so nothing reaches 2000).
  int curveSegments = 0;
  for (const RecordedOp* op : opsOf(s, OpKind::LineTo))
    if (op->penColour == kBlack && op->penWidth == 2 &&
        !(op->args[1] == op->from.y && op->args[0] - op->from.x == 20)) {  // not the legend
      ++curveSegments;
      EXPECT_EQ(op->from.x, fr.PixelX(1000));
      EXPECT_EQ(op->args, (std::vector<int>{fr.PixelX(1500), fr.PixelY(10)}));
    }
  EXPECT_EQ(curveSegments, 1);
  // Texts: title, axis labels with units, ticks, legend and note.
  std::vector<std::string> texts;
  for (const RecordedOp* op : opsOf(s, OpKind::TextOut)) texts.push_back(op->text);
  for (const char* t : {"ir spectrum of x", "wavenumber / cm^-1", "epsilon / L mol^-1 cm^-1",
                        "1000", "1200", "2000", "computed", "scale factor 0.97000"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
}

TEST(SpectrumFigure, ReversedAxisPutsHighFrequenciesLeft) {
  SpectrumFigure f = sample();
  f.reversed = true;
  RecordingSurface s(800, 500);
  const FigureFrame fr = DrawSpectrumFigure(s, f);
  EXPECT_EQ(fr.PixelX(2000), fr.left);
  EXPECT_EQ(fr.PixelX(1000), fr.right);
  EXPECT_NEAR(fr.DataX(fr.left), 2000, 1e-9);
  // A surface too small for a plot draws the background only.
  RecordingSurface tiny(30, 20);
  DrawSpectrumFigure(tiny, f);
  EXPECT_TRUE(opsOf(tiny, OpKind::LineTo).empty());
}

}  // namespace
}  // namespace nmv
