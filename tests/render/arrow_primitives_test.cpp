// The arrow primitives as sequences of surface calls, and the exact pixels of the ellipse fill.
#include "render/arrow_primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/recording_surface.h"

namespace nmv {
namespace {

using Trace = std::vector<std::string>;

TEST(DrawPlainLine, WidthThenColourThenTheLine) {
  RecordingSurface s;
  DrawPlainLine(s, 0x0000FF, 3, 1, 2, 30, 40);
  EXPECT_EQ(s.Trace(), Trace{"line 1,2-30,40 pen=0000FF/3"});
  EXPECT_EQ(s.ops()[0].kind, OpKind::SetPenWidth);
  EXPECT_EQ(s.ops()[1].kind, OpKind::SetPenColour);
}

TEST(DrawSimpleArrow, BarbsAQuarterBackTurnedByPiOverEight) {
  RecordingSurface s;
  DrawSimpleArrow(s, 0x112233, 2, 0, 0, 100, 0, 8, 0.25);
  // 25 * cos(22.5 deg) = 23.097, 25 * sin(22.5 deg) = 9.567
  EXPECT_EQ(s.Trace(), (Trace{"line 0,0-100,0 pen=112233/2", "line 100,0-77,-10 pen=112233/2",
                              "line 100,0-77,10 pen=112233/2"}));
}

TEST(DrawSimpleArrow, ZeroLengthPaintsOnlyThePoint) {
  RecordingSurface s;
  DrawSimpleArrow(s, 0, 1, 7, 7, 7, 7, 8, 0.25);
  for (const std::string& line : s.Trace()) EXPECT_EQ(line.substr(0, 13), "line 7,7-7,7 ");
}

TEST(DrawFilledArrow, SevenPointPolygon) {
  RecordingSurface s;
  DrawFilledArrow(s, 0, 0, 100, 0, 5, 2, 6, 0.25, 0x000000, 0x00FFFF);
  // Shaft 10 wide to 75; head half-width tan(30 deg) * 25 = 14.43.
  EXPECT_EQ(s.Trace(),
            Trace{"polygon 0,-5 75,-5 75,-14 100,0 75,14 75,5 0,5 pen=000000/2 brush=00FFFF"});
}

TEST(DrawFilledArrow, ZeroLengthDrawsNothing) {
  RecordingSurface s;
  DrawFilledArrow(s, 4, 4, 4, 4, 5, 2, 6, 0.25, 0, 0);
  EXPECT_TRUE(s.ops().empty());
}

int CountInside(double cx, double cy, double a, double b, double ux, double uy, int w, int h) {
  int n = 0;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      const double p = (x - cx) * ux + (y - cy) * uy, q = -(x - cx) * uy + (y - cy) * ux;
      n += p * p * b * b + q * q * a * a <= a * a * b * b;
    }
  return n;
}

TEST(FillEllipse, SetsExactlyThePixelsOfTheTestThenOutlines) {
  RecordingSurface s(100, 100);
  FillEllipse(s, 0x00FF00, 0x0000FF, {10, 10}, {10, 20}, {30, 20}, {30, 10});
  const auto pixels = s.Trace("pixel");
  EXPECT_EQ(static_cast<int>(pixels.size()), CountInside(20, 15, 10, 5, 1, 0, 100, 100));
  EXPECT_NE(std::find(pixels.begin(), pixels.end(), "pixel 30,15 00FF00"), pixels.end());
  EXPECT_NE(std::find(pixels.begin(), pixels.end(), "pixel 20,10 00FF00"), pixels.end());
  EXPECT_EQ(std::find(pixels.begin(), pixels.end(), "pixel 30,16 00FF00"), pixels.end());
  const auto lines = s.Trace("line");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find("pen=0000FF"), std::string::npos);
  // Step 2 / (a + b) from t = 0: the polyline starts at the end of the long axis.
  EXPECT_EQ(lines.front().substr(0, 11), "line 30,15-");
}

TEST(FillEllipse, KeepsToTheSurfaceAndDrawsNothingWhenFlatAlongItsAxis) {
  RecordingSurface s(10, 10);
  FillEllipse(s, 1, 2, {-50, -50}, {-50, 50}, {50, 50}, {50, -50});
  EXPECT_EQ(s.Trace("pixel").size(), 100u);
  RecordingSurface t;
  FillEllipse(t, 1, 2, {5, 5}, {5, 9}, {5, 9}, {5, 5});
  EXPECT_TRUE(t.ops().empty());
}

TEST(DrawDiskArrow, VectorAtTheViewerIsACircleOfRadiusRootTwoTimesItsLength) {
  RecordingSurface s(100, 100);
  DrawDiskArrow(s, 50, 50, 50, 50, 0, 10, 0x00FF00, 0x000000, 3);
  const auto pixels = s.Trace("pixel");
  auto has = [&](const char* p) {
    return std::find(pixels.begin(), pixels.end(), p) != pixels.end();
  };
  EXPECT_TRUE(has("pixel 60,60 00FF00"));  // 10^2 + 10^2 = (sqrt 2 * 10)^2: on the edge
  EXPECT_TRUE(has("pixel 64,50 00FF00"));
  EXPECT_FALSE(has("pixel 65,50 00FF00"));
  EXPECT_EQ(static_cast<int>(pixels.size()),
            CountInside(50, 50, std::sqrt(200.0), std::sqrt(200.0), 1, 0, 100, 100));
  EXPECT_EQ(s.Trace("line").front().substr(s.Trace("line").front().find("pen=")), "pen=000000/3");
}

TEST(DrawDiskArrow, ZeroVectorDrawsNothing) {
  RecordingSurface s;
  DrawDiskArrow(s, 5, 5, 5, 5, 2, 2, 0, 0, 1);
  EXPECT_TRUE(s.ops().empty());
}

std::vector<std::string> Polygons(const RecordingSurface& s) {
  return s.Trace("polygon");
}

TEST(DrawPlasticArrow, ShaftCapsAndConeInDepthOrder) {
  RecordingSurface towards(200, 200), away(200, 200);
  DrawPlasticArrow(towards, 20, 120, 100, 100, 0, 30, 5, 0.25, 0x00FFFF, 0x000000, 1);
  DrawPlasticArrow(away, 20, 120, 100, 100, 30, 0, 5, 0.25, 0x00FFFF, 0x000000, 1);
  const auto pt = Polygons(towards), pa = Polygons(away);
  ASSERT_EQ(pt.size(), 2u);  // shaft and cone
  ASSERT_EQ(pa.size(), 2u);
  // The tip end is nearer the viewer in the first: shaft first, cone last; the other way round
  // in the second. f is always 0.6: the shaft ends at 60 of the 100 pixels.
  EXPECT_EQ(pt[0].substr(0, 8), "polygon ");
  EXPECT_NE(pt[0].find(" 80,"), std::string::npos) << pt[0];
  EXPECT_EQ(pt[1], pa[0]);
  EXPECT_EQ(pt[0], pa[1]);
  EXPECT_NE(pt[1].find(" 120,100 "), std::string::npos) << pt[1];
  // Pointing away, the far end cap is drawn too (under the shaft that follows it).
  EXPECT_GT(away.Trace("pixel").size(), towards.Trace("pixel").size());
}

TEST(DrawPlasticArrow, ShortProjectionHasNoCone) {
  RecordingSurface s(200, 200);
  DrawPlasticArrow(s, 50, 60, 50, 50, 0, 100, 5, 0.6, 0x00FFFF, 0x000000, 1);
  const auto polys = Polygons(s);
  ASSERT_EQ(polys.size(), 1u);             // the shaft only
  EXPECT_FALSE(s.Trace("pixel").empty());  // caps and the head base are drawn
}

TEST(DrawPlasticArrow, ZeroProjectedLengthDrawsNothing) {
  RecordingSurface s;
  DrawPlasticArrow(s, 5, 5, 5, 5, 0, 40, 5, 0.6, 0, 0, 1);
  EXPECT_TRUE(s.ops().empty());
}

}  // namespace
}  // namespace nmv
