// Arrows of the user-defined picture: plain, simple, filled, plastic (3-D) and disk.
#pragma once

#include <cstdint>

#include "render/drawing_surface.h"

namespace nmv {

struct PointF {
  double x = 0;
  double y = 0;
};

// Each primitive draws on `surface` in integer pixels, rounds every computed point to the
// nearest integer (halves to even; std::range_error outside int32) and leaves the pen, brush
// and pen position as it last set them. The tip of each arrow is (x2, y2); z1, z2 are depths
// in pixels (ScreenDepth). The parameter order x1, x2, y1, y2 of the plastic and disk arrows
// is the one the mode picture calls them with.

// Pen width, pen colour, then the line (x1, y1) -> (x2, y2).
void DrawPlainLine(DrawingSurface& surface, int32_t colour, int width, int x1, int y1, int x2,
                   int y2);

// The line and two barbs f of its length back from the tip, turned by +-pi/k.
void DrawSimpleArrow(DrawingSurface& surface, int32_t colour, int width, int x1, int y1, int x2,
                     int y2, int k, double f);

// A seven-point polygon: a shaft 2w wide and a head f of the length long with half-width
// tan(pi/k) * f * length. Nothing for a zero-length arrow.
void DrawFilledArrow(DrawingSurface& surface, int x1, int y1, int x2, int y2, double w,
                     int outlineWidth, int k, double f, int32_t outlineColour, int32_t fillColour);

// A cylinder of radius L3/(2k) with elliptical caps and a cone head; f is always 0.6. The part
// nearer the viewer is drawn last. Nothing for a zero projected length.
void DrawPlasticArrow(DrawingSurface& surface, int x1, int x2, int y1, int y2, int z1, int z2,
                      int k, double f, int32_t fillColour, int32_t outlineColour, int outlineWidth);

// The disk of radius |v| perpendicular to v = (dx, dy, dz), centred at (x1, y1), as seen along
// the view axis.
void DrawDiskArrow(DrawingSurface& surface, int x1, int x2, int y1, int y2, int z1, int z2,
                   int32_t fillColour, int32_t outlineColour, int outlineWidth);

// The ellipse inscribed in the parallelogram q1 q2 q3 q4 (sides q1q2 and q1q4 taken as
// perpendicular): pixels set one by one in the fill colour (only those on the surface; the
// pen and brush are not used), then the outline as a polyline in the outline colour with the
// current pen width. Nothing when q4 = q1.
void FillEllipse(DrawingSurface& surface, int32_t fillColour, int32_t outlineColour, PointF q1,
                 PointF q2, PointF q3, PointF q4);

}  // namespace nmv
