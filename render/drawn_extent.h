// A drawing surface that paints nothing and only keeps the box of what would be painted, so a
// picture can be measured before it is drawn.
#pragma once

#include <string>
#include <vector>

#include "render/drawing_surface.h"

namespace nmv {

// Collects the pixel box of every drawing call: lines and polygons by their corners widened by
// the part of the pen beyond one pixel, rectangles and ellipses by their box, pixels, texts by
// their measured width and height. Text is measured with `metrics` (the surface the picture
// will be drawn on, with its font already chosen); the font setters here change nothing.
class ExtentSurface : public DrawingSurface {
 public:
  explicit ExtentSurface(const DrawingSurface& metrics) : metrics_(metrics) {}

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void SetPixel(int x, int y, int32_t colour) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polygon(const std::vector<Point>& points) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void TextOut(int x, int y, const std::string& text) override;

  void SetPenColour(int32_t colour) override { penColour_ = colour; }
  int32_t PenColour() const override { return penColour_; }
  void SetPenWidth(int width) override { penWidth_ = width; }
  void SetBrushColour(int32_t) override {}
  void SetBrushStyle(BrushStyle) override {}
  void SetFont(const FontSpec&) override {}
  void SetFontColour(int32_t) override {}
  void SetFontSize(int) override {}
  int TextHeight() const override { return metrics_.TextHeight(); }
  int TextWidth(const std::string& text) const override { return metrics_.TextWidth(text); }

  int Width() const override { return metrics_.Width(); }
  int Height() const override { return metrics_.Height(); }

  // False until something was drawn.
  bool Any() const { return any_; }
  // The box of everything drawn; right and bottom are the largest coordinates reached (a line
  // ending on x = 800 gives right = 800), not one beyond.
  const Rect& Box() const { return box_; }
  void Reset() { any_ = false; }

 private:
  void add(int x1, int y1, int x2, int y2);
  void addPoint(int x, int y);  // widened by the pen

  const DrawingSurface& metrics_;
  Point pos_;
  int32_t penColour_ = 0;
  int penWidth_ = 1;
  bool any_ = false;
  Rect box_;
};

}  // namespace nmv
