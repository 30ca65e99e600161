// The calls a RecordingSurface received as plain text, setters included, for exact-order tests.
#pragma once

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

}  // namespace nmv::test
