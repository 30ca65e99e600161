// The QPainter surface on an off-screen image: the pixel rules of lines, boxes, text, colours.
#include "render/qpainter_surface.h"

#include <gtest/gtest.h>

namespace nmv {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

class QPainterSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureGuiApplication(); }
};

TEST_F(QPainterSurfaceTest, OnePixelLinesLeaveTheirEndPoint) {
  ImageSurface s(20, 10);
  s.SetPenColour(0x0000FF);
  s.MoveTo(2, 2);
  s.LineTo(10, 2);
  s.LineTo(10, 8);  // continues from the pen position
  const Image img = s.ToImage();
  for (int x = 2; x <= 9; ++x) EXPECT_EQ(img.at(x, 2), 0x0000FFu) << x;
  EXPECT_EQ(img.at(1, 2), kWhite);
  EXPECT_EQ(img.at(10, 2), 0x0000FFu);  // start of the second line
  EXPECT_EQ(img.at(10, 7), 0x0000FFu);
  EXPECT_EQ(img.at(10, 8), kWhite);
}

TEST_F(QPainterSurfaceTest, RectanglesCoverTheirBoxLessTheRightAndBottomEdge) {
  ImageSurface s(12, 12);
  s.SetPenColour(0x000000);
  s.SetBrushColour(0x00FF00);
  s.SetBrushStyle(BrushStyle::Solid);
  s.Rectangle(1, 1, 9, 9);
  s.SetBrushStyle(BrushStyle::Clear);
  s.Rectangle(9, 9, 12, 12);
  const Image img = s.ToImage();
  EXPECT_EQ(img.at(1, 1), 0u);
  EXPECT_EQ(img.at(8, 8), 0u);
  EXPECT_EQ(img.at(4, 5), 0x00FF00u);
  EXPECT_EQ(img.at(0, 0), kWhite);
  EXPECT_EQ(img.at(9, 9), 0u);        // corner of the clear box
  EXPECT_EQ(img.at(10, 10), kWhite);  // its inside is not filled
}

TEST_F(QPainterSurfaceTest, EllipseStaysInsideItsBox) {
  ImageSurface s(30, 30);
  s.SetPenColour(0xFF0000);
  s.SetBrushStyle(BrushStyle::Clear);
  s.Ellipse(5, 5, 25, 25);
  const Image img = s.ToImage();
  EXPECT_EQ(img.at(15, 5), 0xFF0000u);
  EXPECT_EQ(img.at(15, 15), kWhite);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(img.at(i, 25), kWhite) << i;
    EXPECT_EQ(img.at(25, i), kWhite) << i;
  }
}

TEST_F(QPainterSurfaceTest, TextBackgroundFollowsTheBrushStyle) {
  ImageSurface s(120, 40);
  s.SetFontColour(0x000000);
  s.SetBrushColour(0x00FFFF);
  s.SetBrushStyle(BrushStyle::Solid);
  s.TextOut(2, 2, "  1");  // blanks: the cell shows the brush only
  s.SetBrushStyle(BrushStyle::Clear);
  s.TextOut(60, 2, "  1");
  const Image img = s.ToImage();
  EXPECT_EQ(img.at(3, 3), 0x00FFFFu);
  EXPECT_EQ(img.at(61, 3), kWhite);
  EXPECT_EQ(s.TextHeight(), 11);
  // Some glyph pixels appear in the font colour behind both texts.
  auto inked = [&](int x0) {
    int n = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = x0; x < x0 + 50; ++x) n += img.at(x, y) == 0;
    return n;
  };
  EXPECT_GT(inked(0), 0);
  EXPECT_GT(inked(60), 0);
}

TEST_F(QPainterSurfaceTest, ColoursKeepTheirBytesThroughQImage) {
  Image in(3, 1);
  in.at(0, 0) = 0x0000FF;  // red
  in.at(1, 0) = 0x123456;
  ImageSurface s(in);
  s.SetPixel(2, 0, 0xFF0000);
  s.SetPixel(5, 5, 0x000000);  // off the surface: ignored
  const Image out = s.ToImage();
  EXPECT_EQ(out.at(0, 0), 0x0000FFu);
  EXPECT_EQ(out.at(1, 0), 0x123456u);
  EXPECT_EQ(out.at(2, 0), 0xFF0000u);
  // A pixel set directly and one drawn by QPainter agree on what red is.
  ImageSurface t(4, 1);
  t.SetPenColour(0x0000FF);
  t.MoveTo(0, 0);
  t.LineTo(2, 0);
  t.SetPixel(3, 0, 0x0000FF);
  EXPECT_EQ(t.ToImage().at(0, 0), t.ToImage().at(3, 0));
}

TEST_F(QPainterSurfaceTest, CopyRectCopiesAFrame) {
  ImageSurface frame(10, 10, 0x000000);
  frame.SetPixel(3, 4, 0x00FF00);
  ImageSurface window(10, 10);
  window.CopyRect({0, 0, 10, 10}, frame, {0, 0, 10, 10});
  const Image img = window.ToImage();
  EXPECT_EQ(img.at(3, 4), 0x00FF00u);
  EXPECT_EQ(img.at(0, 0), 0u);
}

TEST_F(QPainterSurfaceTest, EmptyImageDrawsNothingAndDoesNotFail) {
  ImageSurface s(0, 0);
  s.MoveTo(0, 0);
  s.LineTo(5, 5);
  s.TextOut(0, 0, "x");
  s.SetPixel(0, 0, 0);
  EXPECT_EQ(s.ToImage().pixels.size(), 0u);
}

}  // namespace
}  // namespace nmv
