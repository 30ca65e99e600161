// The default of the optional surface operations.
#include "render/drawing_surface.h"

#include <stdexcept>

namespace nmv {

void DrawingSurface::Polyline(const std::vector<Point>& points) {
  if (points.empty()) return;
  MoveTo(points.front().x, points.front().y);
  for (std::size_t i = 1; i < points.size(); ++i) LineTo(points[i].x, points[i].y);
}

void DrawingSurface::CopyRect(const Rect&, const DrawingSurface&, const Rect&) {
  throw std::logic_error("this drawing surface cannot copy pixels from another surface");
}

}  // namespace nmv
