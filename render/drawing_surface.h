// The 2-D operations every picture is drawn with: plot window, printer page, bitmaps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nmv {

struct Point {
  int x = 0;
  int y = 0;
};

// A pixel rectangle: left and top inside, right and bottom just outside.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

enum class BrushStyle { Solid, Clear };

struct FontSpec {
  std::string face = "MS Sans Serif";
  int sizePoints = 8;
  bool bold = false;
  bool italic = false;
  int32_t colour = 0;  // 0x00BBGGRR
};

// Integer pixel coordinates, origin top left, y downwards; colours 0x00BBGGRR.
class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;

  virtual void MoveTo(int x, int y) = 0;
  // Draws from the pen position to (x, y) with the current pen; the end point is not painted.
  virtual void LineTo(int x, int y) = 0;
  virtual void SetPixel(int x, int y, int32_t colour) = 0;
  // MoveTo the first point, then LineTo each of the others: surfaces that can draw the whole
  // line in one go (joined, not capped at every corner) do so.
  virtual void Polyline(const std::vector<Point>& points);
  // Outlined with the pen, filled with the brush (unless the brush style is clear).
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  virtual void Polygon(const std::vector<Point>& points) = 0;
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  // Top left corner at (x, y); the cell behind is filled with the brush colour unless clear.
  virtual void TextOut(int x, int y, const std::string& text) = 0;

  virtual void SetPenColour(int32_t colour) = 0;
  virtual int32_t PenColour() const = 0;
  virtual void SetPenWidth(int width) = 0;
  virtual void SetBrushColour(int32_t colour) = 0;
  virtual void SetBrushStyle(BrushStyle style) = 0;
  virtual void SetFont(const FontSpec& font) = 0;
  virtual void SetFontColour(int32_t colour) = 0;
  virtual void SetFontSize(int points) = 0;
  // Height of the current font in pixels (absolute value).
  virtual int TextHeight() const = 0;
  // Advance width of `text` in the current font, in pixels. Surfaces without real font metrics
  // estimate it from TextHeight at three fifths of the height per character (rounded up), wide
  // enough for the digits and capitals of labels in the usual sans-serif faces.
  virtual int TextWidth(const std::string& text) const;

  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Copies the pixels of `source` inside `sourceRect` onto `dest` (stretched when the sizes
  // differ). Only surfaces that hold pixels can be sources; the default throws
  // std::logic_error, so a surface that cannot copy says so instead of drawing nothing.
  virtual void CopyRect(const Rect& dest, const DrawingSurface& source, const Rect& sourceRect);
};

}  // namespace nmv
