// The QPainter surface on an off-screen image: the pixel rules of lines, boxes, text, colours.
#include "render/qpainter_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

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

TEST_F(QPainterSurfaceTest, TextWidthIsWhereTheInkOfTheTextEnds) {
  ImageSurface s(200, 40);
  s.SetFontColour(0x000000);
  s.SetBrushStyle(BrushStyle::Clear);
  EXPECT_EQ(s.TextWidth(""), 0);
  EXPECT_GT(s.TextWidth("Cl"), s.TextWidth("l"));
  EXPECT_GT(s.TextWidth("Mg"), s.TextWidth("H"));
  s.TextOut(10, 5, "Mg");
  const Image img = s.ToImage();
  int right = -1;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x)
      if (img.at(x, y) == 0) right = std::max(right, x);
  // The last inked column lies within the measured advance, and near its end.
  EXPECT_LT(right, 10 + s.TextWidth("Mg"));
  EXPECT_GE(right, 10 + s.TextWidth("Mg") - 4);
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

// The big-endian 32-bit number at `at` of a PNG file.
uint32_t pngNumber(const std::vector<uint8_t>& png, std::size_t at) {
  return (uint32_t{png[at]} << 24) | (uint32_t{png[at + 1]} << 16) | (uint32_t{png[at + 2]} << 8) |
         png[at + 3];
}

// The data of the first chunk of type `type` in a PNG file, empty when there is none.
std::vector<uint8_t> pngChunk(const std::vector<uint8_t>& png, const std::string& type) {
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const uint32_t length = pngNumber(png, at);
    if (std::string(png.begin() + at + 4, png.begin() + at + 8) == type)
      return std::vector<uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + length);
    at += 12 + length;
  }
  return {};
}

TEST_F(QPainterSurfaceTest, PngPicturesHaveThePixelsAndTheResolutionOfTheirDpi) {
  const struct {
    int width, height;
    double dpi;
    uint32_t pixelsWide, pixelsHigh, perMetre;
  } cases[] = {
      {1000, 600, 300, 3125, 1875, 11811},
      {400, 300, 300, 1250, 938, 11811},
      {400, 300, 96, 400, 300, 3780},
      {200, 150, 600, 1250, 938, 23622},
  };
  for (const auto& c : cases) {
    int seenWidth = 0, seenHeight = 0;
    const std::vector<uint8_t> png =
        DrawPngPicture(c.width, c.height, c.dpi, [&](DrawingSurface& s) {
          seenWidth = s.Width();  // the picture keeps its size; only the pixels get finer
          seenHeight = s.Height();
          s.SetPenColour(0x0000FF);
          s.SetPenWidth(1);
          s.MoveTo(0, 10);
          s.LineTo(c.width, 10);
        });
    ASSERT_GT(png.size(), 33u);
    const std::vector<uint8_t> header = pngChunk(png, "IHDR");
    ASSERT_EQ(header.size(), 13u);
    EXPECT_EQ(pngNumber(header, 0), c.pixelsWide) << c.dpi;
    EXPECT_EQ(pngNumber(header, 4), c.pixelsHigh) << c.dpi;
    const std::vector<uint8_t> phys = pngChunk(png, "pHYs");
    ASSERT_EQ(phys.size(), 9u) << c.dpi;
    EXPECT_EQ(pngNumber(phys, 0), c.perMetre);
    EXPECT_EQ(pngNumber(phys, 4), c.perMetre);
    EXPECT_EQ(phys[8], 1);  // per metre
    EXPECT_EQ(seenWidth, c.width);
    EXPECT_EQ(seenHeight, c.height);
  }
  EXPECT_THROW(DrawPngPicture(16384, 16384, 2400, [](DrawingSurface&) {}), std::runtime_error);
  EXPECT_THROW(DrawPngPicture(0, 10, 300, [](DrawingSurface&) {}), std::runtime_error);
}

TEST_F(QPainterSurfaceTest, FigureTextsKeepTheirCharactersAndThePdfEmbedsItsFont) {
  const std::string label = "wavenumber / cm\u207B\u00B9, \u0394\u03B5 \u221220";
  auto draw = [&](DrawingSurface& s) {
    FontSpec font;
    font.face = "DejaVu Sans";
    font.sizePoints = 9;
    s.SetFont(font);
    s.SetBrushStyle(BrushStyle::Clear);
    s.TextOut(10, 10, label);
  };
  const std::vector<uint8_t> svg = DrawVectorPicture(VectorFormat::Svg, 300, 100, "t", draw);
  const std::string svgText(svg.begin(), svg.end());
  // (Qt may split the text where the script changes.)
  for (const char* part : {"wavenumber / cm\u207B\u00B9", "\u0394\u03B5 \u221220"})
    EXPECT_NE(svgText.find(part), std::string::npos) << part << "\n" << svgText;
  const std::vector<uint8_t> pdf = DrawVectorPicture(VectorFormat::Pdf, 300, 100, "t", draw);
  const std::string pdfText(pdf.begin(), pdf.end());
  // The TrueType font itself is in the file (a subset), so the figure prints the same anywhere.
  EXPECT_NE(pdfText.find("/FontFile2"), std::string::npos);
  EXPECT_NE(pdfText.find("DejaVu"), std::string::npos);
}

}  // namespace
}  // namespace nmv
