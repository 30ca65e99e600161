// The default of the optional surface operations.
#include "render/drawing_surface.h"

#include <algorithm>
#include <stdexcept>

namespace nmv {

void DrawingSurface::Polyline(const std::vector<Point>& points) {
  if (points.empty()) return;
  MoveTo(points.front().x, points.front().y);
  for (std::size_t i = 1; i < points.size(); ++i) LineTo(points[i].x, points[i].y);
}

int DrawingSurface::TextWidth(const std::string& text) const {
  // Bytes that continue a UTF-8 character add no width of their own.
  int characters = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++characters;
  const int perCharacter = std::max(1, (TextHeight() * 3 + 4) / 5);
  return characters * perCharacter;
}

void DrawingSurface::CopyRect(const Rect&, const DrawingSurface&, const Rect&) {
  throw std::logic_error("this drawing surface cannot copy pixels from another surface");
}

}  // namespace nmv
