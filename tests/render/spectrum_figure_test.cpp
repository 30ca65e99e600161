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
  f.yLabel = "epsilon / L mol^-1 cm^-1";  // as the program keeps it, for CSV headers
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
  // Sticks: two inside the range, the selected one wide and green, all from the zero line.
  std::vector<const RecordedOp*> sticks;
  for (const RecordedOp* op : opsOf(s, OpKind::LineTo))
    if (op->from.x == op->args[0] && op->from.y == fr.PixelY(0) &&
        (op->penColour == kFigurePalette.sticks || op->penColour == kFigurePalette.selectedStick))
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
  // Texts: title, axis labels with units set for print, ticks (negative ones with a real minus
  // sign), legend and note.
  std::vector<std::string> texts;
  for (const RecordedOp* op : opsOf(s, OpKind::TextOut)) texts.push_back(op->text);
  for (const char* t : {"ir spectrum of x", "wavenumber / cm⁻¹", "ε / L mol⁻¹ cm⁻¹", "1000", "1200",
                        "2000", "−10", "computed", "scale factor 0.97000"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
  for (const std::string& t : texts) {
    EXPECT_EQ(t.find("^"), std::string::npos) << t;
    EXPECT_EQ(t.find("-1"), std::string::npos) << t;
  }
}

TEST(SpectrumFigure, TicksFallOnOneTwoOrFiveTimesAPowerOfTen) {
  const struct {
    double from, to;
    int count;
    std::vector<double> ticks;
  } cases[] = {
      {0, 4000, 8, {0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000}},
      {400, 1800, 8, {400, 600, 800, 1000, 1200, 1400, 1600, 1800}},
      {1013, 1987, 8, {1200, 1400, 1600, 1800}},
      {612.5, 703, 8, {620, 640, 660, 680, 700}},
      {612.5,
       703,
       20,
       {615, 620, 625, 630, 635, 640, 645, 650, 655, 660, 665, 670, 675, 680, 685, 690, 695, 700}},
      {-0.6, 1.21, 6, {-0.5, 0, 0.5, 1.0}},
      {-1.3e-4, 1.3e-4, 6, {-1e-4, -5e-5, 0, 5e-5, 1e-4}},
      {0, 3.3e6, 6, {0, 1e6, 2e6, 3e6}},
      {0, 0.7, 6, {0, 0.2, 0.4, 0.6}},
      {0, 0.7, 3, {0, 0.5}},
      {5, 5, 8, {}},
      {7, 3, 8, {}},
  };
  for (const auto& c : cases) {
    const std::vector<double> ticks = FigureTicks(c.from, c.to, c.count);
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.from << ".." << c.to;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12 * std::max(1.0, std::fabs(c.to))) << i;
      // Round: the tick over its power of ten is a whole multiple of 1, 2 or 5.
      if (ticks[i] == 0) continue;
      const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 0;
      const double p = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
      const double m = std::round(step / p);
      EXPECT_TRUE(m == 1 || m == 2 || m == 5) << step;
      EXPECT_NEAR(ticks[i] / step, std::round(ticks[i] / step), 1e-9);
    }
  }
}

std::vector<std::string> tickLabels(const RecordingSurface& s, const FigureFrame& fr) {
  std::vector<std::string> out;
  for (const RecordedOp& op : s.ops())
    if (op.kind == OpKind::TextOut && op.args[0] < fr.left) out.push_back(op.text);
  return out;
}

TEST(SpectrumFigure, TinyAndHugeValuesAreLabelledAsPowersOfTen) {
  SpectrumFigure f;
  f.xFrom = 600;
  f.xTo = 1400;
  f.curves.push_back({{600, 1000, 1400}, {1.2e-4, -1.2e-4, 0}, kBlack, 1, ""});
  RecordingSurface s(800, 500);
  FigureFrame fr = DrawSpectrumFigure(s, f);
  std::vector<std::string> labels = tickLabels(s, fr);
  for (const char* t : {"10⁻⁴", "5×10⁻⁵", "0", "−5×10⁻⁵", "−10⁻⁴"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), t), labels.end()) << t;
  f.curves[0].y = {0, 3.1e6, 1e6};
  RecordingSurface big(800, 500);
  fr = DrawSpectrumFigure(big, f);
  labels = tickLabels(big, fr);
  for (const char* t : {"0", "10⁶", "2×10⁶", "3×10⁶"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), t), labels.end()) << t;
}

TEST(SpectrumFigure, TheDefaultPaletteIsOkabeIto) {
  // RGB 0,0,0 / 0,114,178 / 213,94,0 / 0,158,115 as 0x00BBGGRR.
  EXPECT_EQ(kFigurePalette.curve, 0x000000);
  EXPECT_EQ(kFigurePalette.measurement, 0xB27200);
  EXPECT_EQ(kFigurePalette.sticks, 0x005ED5);
  EXPECT_EQ(kFigurePalette.selectedStick, 0x739E00);
  const FigureSticks sticks;
  EXPECT_EQ(sticks.colour, kFigurePalette.sticks);
  EXPECT_EQ(sticks.selectedColour, kFigurePalette.selectedStick);
  EXPECT_EQ(FigureCurve{}.colour, kFigurePalette.curve);
  // Four colours that differ from each other.
  const int32_t all[] = {kFigurePalette.curve, kFigurePalette.measurement, kFigurePalette.sticks,
                         kFigurePalette.selectedStick};
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_NE(all[i], all[j]);
}

TEST(SpectrumFigure, ReversedAxisPutsHighFrequenciesLeft) {
  SpectrumFigure f = sample();
  f.reversed = true;
  RecordingSurface s(800, 500);
  const FigureFrame fr = DrawSpectrumFigure(s, f);
  EXPECT_EQ(fr.PixelX(2000), fr.left);
  EXPECT_EQ(fr.PixelX(1000), fr.right);
  EXPECT_NEAR(fr.DataX(fr.left), 2000, 1e-9);
  // The tick labels read from high on the left to low on the right.
  int x2000 = -1, x1000 = -1;
  for (const RecordedOp* op : opsOf(s, OpKind::TextOut)) {
    if (op->args[1] <= fr.bottom) continue;  // below the plot: the wavenumber ticks
    if (op->text == "2000") x2000 = op->args[0];
    if (op->text == "1000") x1000 = op->args[0];
  }
  ASSERT_GE(x2000, 0);
  ASSERT_GE(x1000, 0);
  EXPECT_LT(x2000, x1000);
  EXPECT_NEAR(x2000, fr.left, 30);
  EXPECT_NEAR(x1000, fr.right, 30);
  // A surface too small for a plot draws the background only.
  RecordingSurface tiny(30, 20);
  DrawSpectrumFigure(tiny, f);
  EXPECT_TRUE(opsOf(tiny, OpKind::LineTo).empty());
}

}  // namespace
}  // namespace nmv
