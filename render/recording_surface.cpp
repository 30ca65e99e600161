// The recording surface: each call kept with the pen, brush and font in force.
#include "render/recording_surface.h"

#include <cstdlib>
#include <string>

namespace nmv {

namespace {

// Six upper-case hexadecimal digits of the 24-bit colour.
std::string hex(int32_t c) {
  // Masks to the low 24 bits and fills the six digits from the right, four bits each, so 0x008000
  // gives "008000" and -1 gives "FFFFFF".
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const unsigned v = static_cast<unsigned>(c) & 0xFFFFFFu;
  std::string s(6, '0');
  for (int i = 0; i < 6; ++i) s[static_cast<std::size_t>(5 - i)] = kDigits[(v >> (4 * i)) & 0xFu];
  return s;
}

std::string pen(const RecordedOp& op) {
  return " pen=" + hex(op.penColour) + "/" + std::to_string(op.penWidth);
}

std::string brush(const RecordedOp& op) {
  // A clear brush prints only "clear" and hides whatever brush colour is still in force.
  return op.brushStyle == BrushStyle::Clear ? std::string(" brush=clear")
                                            : " brush=" + hex(op.brushColour);
}

std::string xy(int x, int y) {
  return std::to_string(x) + "," + std::to_string(y);
}

}  // namespace

std::string Describe(const RecordedOp& op) {
  const auto& a = op.args;
  switch (op.kind) {
    case OpKind::LineTo:
      return "line " + xy(op.from.x, op.from.y) + "-" + xy(a[0], a[1]) + pen(op);
    case OpKind::SetPixel:
      return "pixel " + xy(a[0], a[1]) + " " + hex(op.colour);
    case OpKind::Ellipse:
      return "ellipse " + xy(a[0], a[1]) + "-" + xy(a[2], a[3]) + pen(op) + brush(op);
    case OpKind::Rectangle:
      return "rect " + xy(a[0], a[1]) + "-" + xy(a[2], a[3]) + pen(op) + brush(op);
    case OpKind::Polygon: {
      std::string s = "polygon";
      for (const Point& p : op.points) s += " " + xy(p.x, p.y);
      return s + pen(op) + brush(op);
    }
    case OpKind::TextOut:
      return "text " + xy(a[0], a[1]) + " '" + op.text + "' font=" + hex(op.fontColour) + "/" +
             std::to_string(op.fontSize) + brush(op);
    case OpKind::CopyRect:
      return "copy " + xy(a[0], a[1]) + "-" + xy(a[2], a[3]) + " from " + xy(a[4], a[5]) + "-" +
             xy(a[6], a[7]);
    // MoveTo and the state setters give an empty string, which Trace() drops.
    default:
      return "";
  }
}

RecordedOp& RecordingSurface::add(OpKind kind) {
  // Each op starts as a copy of state_ (the pen, brush and font in force) with its per-call fields
  // emptied. The returned reference points into ops_ and is good only until the next add() grows
  // the vector, so callers fill it at once.
  RecordedOp op = state_;
  op.kind = kind;
  op.args.clear();
  op.points.clear();
  op.text.clear();
  op.from = pos_;
  ops_.push_back(std::move(op));
  return ops_.back();
}

void RecordingSurface::MoveTo(int x, int y) {
  add(OpKind::MoveTo).args = {x, y};
  // pos_ moves after add(), so the recorded op keeps the old position in from.
  pos_ = {x, y};
}

void RecordingSurface::LineTo(int x, int y) {
  add(OpKind::LineTo).args = {x, y};
  pos_ = {x, y};
}

void RecordingSurface::SetPixel(int x, int y, int32_t colour) {
  RecordedOp& op = add(OpKind::SetPixel);
  op.args = {x, y};
  op.colour = colour;
}

void RecordingSurface::Ellipse(int x1, int y1, int x2, int y2) {
  add(OpKind::Ellipse).args = {x1, y1, x2, y2};
}

void RecordingSurface::Polygon(const std::vector<Point>& points) {
  add(OpKind::Polygon).points = points;
}

void RecordingSurface::Rectangle(int x1, int y1, int x2, int y2) {
  add(OpKind::Rectangle).args = {x1, y1, x2, y2};
}

void RecordingSurface::TextOut(int x, int y, const std::string& text) {
  RecordedOp& op = add(OpKind::TextOut);
  op.args = {x, y};
  op.text = text;
}

void RecordingSurface::SetPenColour(int32_t colour) {
  // The setter's own op is recorded before state_ changes, so it carries the previous value; only
  // later ops see the new one.
  add(OpKind::SetPenColour).colour = colour;
  state_.penColour = colour;
}

void RecordingSurface::SetPenWidth(int width) {
  add(OpKind::SetPenWidth).args = {width};
  state_.penWidth = width;
}

void RecordingSurface::SetBrushColour(int32_t colour) {
  add(OpKind::SetBrushColour).colour = colour;
  state_.brushColour = colour;
}

void RecordingSurface::SetBrushStyle(BrushStyle style) {
  add(OpKind::SetBrushStyle).args = {style == BrushStyle::Solid ? 1 : 0};
  state_.brushStyle = style;
}

void RecordingSurface::SetFont(const FontSpec& font) {
  RecordedOp& op = add(OpKind::SetFont);
  op.text = font.face;
  // Bold, italic and the face stay only in this op; state_ keeps just the colour and the size.
  op.args = {font.sizePoints, font.bold ? 1 : 0, font.italic ? 1 : 0};
  op.colour = font.colour;
  state_.fontColour = font.colour;
  state_.fontSize = font.sizePoints;
}

void RecordingSurface::SetFontColour(int32_t colour) {
  add(OpKind::SetFontColour).colour = colour;
  state_.fontColour = colour;
}

void RecordingSurface::SetFontSize(int points) {
  add(OpKind::SetFontSize).args = {points};
  state_.fontSize = points;
}

int RecordingSurface::TextHeight() const {
  // Converts points to pixels at 96 per 72, and adding 36 (half of 72) rounds to the nearest
  // pixel: 8 points is 10.67, which gives 804/72 = 11. A size of 0 still gives 1.
  const int px = (std::abs(state_.fontSize) * 96 + 36) / 72;
  return px < 1 ? 1 : px;
}

void RecordingSurface::CopyRect(const Rect& dest, const DrawingSurface&, const Rect& src) {
  add(OpKind::CopyRect).args = {dest.left, dest.top, dest.right, dest.bottom,
                                src.left,  src.top,  src.right,  src.bottom};
}

std::vector<std::string> RecordingSurface::Trace() const {
  std::vector<std::string> out;
  for (const RecordedOp& op : ops_) {
    std::string s = Describe(op);
    if (!s.empty()) out.push_back(std::move(s));
  }
  return out;
}

std::vector<std::string> RecordingSurface::Trace(const std::string& prefix) const {
  std::vector<std::string> out;
  for (std::string& s : Trace())
    if (s.compare(0, prefix.size(), prefix) == 0) out.push_back(std::move(s));
  return out;
}

}  // namespace nmv
