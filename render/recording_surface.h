// A drawing surface that keeps a list of the operations made on it, for tests of pictures.
#pragma once

#include <string>
#include <vector>

#include "render/drawing_surface.h"

namespace nmv {

enum class OpKind {
  MoveTo,
  LineTo,
  SetPixel,
  Ellipse,
  Polygon,
  Rectangle,
  TextOut,
  CopyRect,
  SetPenColour,
  SetPenWidth,
  SetBrushColour,
  SetBrushStyle,
  SetFont,
  SetFontColour,
  SetFontSize,
};

// One call, with the surface state in force when it ran.
struct RecordedOp {
  OpKind kind = OpKind::MoveTo;
  std::vector<int> args;      // coordinates, or the value set
  std::vector<Point> points;  // Polygon
  std::string text;           // TextOut, SetFont face
  int32_t colour = 0;         // SetPixel, colour setters
  Point from;                 // LineTo: the pen position before the line
  int32_t penColour = 0;
  int penWidth = 1;
  int32_t brushColour = 0x00FFFFFF;
  BrushStyle brushStyle = BrushStyle::Solid;
  int32_t fontColour = 0;
  int fontSize = 8;
};

// Records every call. Sizes and state start as on a fresh platform canvas: pen black width 1,
// brush white solid, font "MS Sans Serif" 8 points black; TextHeight is the font size at 96
// dots per inch.
class RecordingSurface : public DrawingSurface {
 public:
  RecordingSurface(int width = 800, int height = 600) : width_(width), height_(height) {}

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void SetPixel(int x, int y, int32_t colour) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polygon(const std::vector<Point>& points) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void TextOut(int x, int y, const std::string& text) override;

  void SetPenColour(int32_t colour) override;
  int32_t PenColour() const override { return state_.penColour; }
  void SetPenWidth(int width) override;
  void SetBrushColour(int32_t colour) override;
  void SetBrushStyle(BrushStyle style) override;
  void SetFont(const FontSpec& font) override;
  void SetFontColour(int32_t colour) override;
  void SetFontSize(int points) override;
  int TextHeight() const override;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void CopyRect(const Rect& dest, const DrawingSurface& source, const Rect& sourceRect) override;

  const std::vector<RecordedOp>& ops() const { return ops_; }
  void Clear() { ops_.clear(); }

  // The drawing calls (no state setters, no MoveTo) in a compact text form, one per call:
  //   "line 1,2-30,40 pen=008000/2", "text 5,6 'C ' font=FFFFFF brush=clear",
  //   "rect 0,0-800,600 pen=000000/1 brush=000000", "ellipse ...", "polygon 1,2 3,4 ... pen=
  //   brush=", "pixel 3,4 0000FF", "copy ...". Colours print as six hex digits BBGGRR.
  std::vector<std::string> Trace() const;
  // Only the entries of Trace() that start with `prefix` ("line", "text", ...).
  std::vector<std::string> Trace(const std::string& prefix) const;

 private:
  RecordedOp& add(OpKind kind);

  int width_;
  int height_;
  Point pos_;
  RecordedOp state_;
  std::vector<RecordedOp> ops_;
};

// One recorded call in the form Trace() uses ("" for setters and MoveTo).
std::string Describe(const RecordedOp& op);

}  // namespace nmv
