// The default of the optional surface operations.
#include "render/drawing_surface.h"

#include <stdexcept>

namespace nmv {

void DrawingSurface::CopyRect(const Rect&, const DrawingSurface&, const Rect&) {
  throw std::logic_error("this drawing surface cannot copy pixels from another surface");
}

}  // namespace nmv
