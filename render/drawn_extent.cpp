// The measuring surface: only the box of what is drawn.
#include "render/drawn_extent.h"

#include <algorithm>

namespace nmv {

void ExtentSurface::add(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (!any_) {
    box_ = {x1, y1, x2, y2};
    any_ = true;
    return;
  }
  box_.left = std::min(box_.left, x1);
  box_.top = std::min(box_.top, y1);
  box_.right = std::max(box_.right, x2);
  box_.bottom = std::max(box_.bottom, y2);
}

void ExtentSurface::addPoint(int x, int y) {
  // A pen of width w reaches (w - 1) / 2 pixels beyond the line's centre on either side.
  const int r = std::max(0, (penWidth_ - 1) / 2);
  add(x - r, y - r, x + r, y + r);
}

void ExtentSurface::MoveTo(int x, int y) {
  pos_ = {x, y};
}

void ExtentSurface::LineTo(int x, int y) {
  addPoint(pos_.x, pos_.y);
  addPoint(x, y);
  pos_ = {x, y};
}

void ExtentSurface::SetPixel(int x, int y, int32_t) {
  add(x, y, x, y);
}

void ExtentSurface::Ellipse(int x1, int y1, int x2, int y2) {
  add(x1, y1, x2, y2);
}

void ExtentSurface::Polygon(const std::vector<Point>& points) {
  for (const Point& p : points) addPoint(p.x, p.y);
}

void ExtentSurface::Rectangle(int x1, int y1, int x2, int y2) {
  add(x1, y1, x2, y2);
}

void ExtentSurface::TextOut(int x, int y, const std::string& text) {
  if (text.empty()) return;
  add(x, y, x + TextWidth(text), y + TextHeight());
}

}  // namespace nmv
