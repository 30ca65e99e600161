// The calls a RecordingSurface received as plain text, setters included, for exact-order tests.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "render/recording_surface.h"

namespace nmv::test {

// One call as "Name arg arg ...": coordinates and values in decimal ("PenColour 255",
// "MoveTo 50 95", "BrushStyle 1" for solid), "Polygon N" with the number of corners,
// "TextOut x y [text]", "Font" for SetFont. Unlike Trace(), nothing is left out, so the tests
// see the order in which the pen, brush and font were set.
inline std::string OpText(const RecordedOp& op) {
  std::string s;
  switch (op.kind) {
    case OpKind::MoveTo:
      s = "MoveTo";
      break;
    case OpKind::LineTo:
      s = "LineTo";
      break;
    case OpKind::SetPixel:
      s = "SetPixel";
      break;
    case OpKind::Ellipse:
      s = "Ellipse";
      break;
    case OpKind::Polygon:
      return "Polygon " + std::to_string(op.points.size());
    case OpKind::Rectangle:
      s = "Rectangle";
      break;
    case OpKind::TextOut:
      return "TextOut " + std::to_string(op.args[0]) + " " + std::to_string(op.args[1]) + " [" +
             op.text + "]";
    case OpKind::CopyRect:
      s = "CopyRect";
      break;
    case OpKind::SetPenColour:
      return "PenColour " + std::to_string(op.colour);
    case OpKind::SetPenWidth:
      s = "PenWidth";
      break;
    case OpKind::SetBrushColour:
      return "BrushColour " + std::to_string(op.colour);
    case OpKind::SetBrushStyle:
      s = "BrushStyle";
      break;
    case OpKind::SetFont:
      return "Font";
    case OpKind::SetFontColour:
      return "FontColour " + std::to_string(op.colour);
    case OpKind::SetFontSize:
      s = "FontSize";
      break;
  }
  for (int a : op.args) s += " " + std::to_string(a);
  if (op.kind == OpKind::SetPixel) s += " " + std::to_string(op.colour);
  return s;
}

// Every call the surface received, in order, in the form of OpText.
inline std::vector<std::string> OpLog(const RecordingSurface& surface) {
  std::vector<std::string> out;
  for (const RecordedOp& op : surface.ops()) out.push_back(OpText(op));
  return out;
}

// The pixel box a drawing call covered, as RecordingSurface measures text (its TextWidth
// estimate in the font size of the call); false for the state setters and MoveTo. Lines count
// by their two ends, polygons by their corners: what matters to the tests is where a picture
// reaches, not the pen's last pixel.
inline bool DrawnBox(const RecordedOp& op, Rect& r) {
  const auto& a = op.args;
  switch (op.kind) {
    case OpKind::LineTo:
      r = {std::min(op.from.x, a[0]), std::min(op.from.y, a[1]), std::max(op.from.x, a[0]),
           std::max(op.from.y, a[1])};
      return true;
    case OpKind::SetPixel:
      r = {a[0], a[1], a[0], a[1]};
      return true;
    case OpKind::Ellipse:
    case OpKind::Rectangle:
      r = {std::min(a[0], a[2]), std::min(a[1], a[3]), std::max(a[0], a[2]), std::max(a[1], a[3])};
      return true;
    case OpKind::Polygon:
      if (op.points.empty()) return false;
      r = {op.points[0].x, op.points[0].y, op.points[0].x, op.points[0].y};
      for (const Point& p : op.points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
      }
      return true;
    case OpKind::TextOut: {
      RecordingSurface probe;
      probe.SetFontSize(op.fontSize);
      r = {a[0], a[1], a[0] + probe.TextWidth(op.text), a[1] + probe.TextHeight()};
      return true;
    }
    default:
      return false;
  }
}

// "x1,y1-x2,y2" of a box, for messages.
inline std::string BoxText(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

}  // namespace nmv::test
