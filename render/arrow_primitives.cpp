// The arrow primitives and the pixel-exact ellipse fill they are built from.
#include "render/arrow_primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "render/view_transform.h"

namespace nmv {

namespace {

// Rounds through RoundPixel, so every vertex below follows its rounding rule and int32 range
// check.
Point round(double x, double y) {
  return {RoundPixel(x), RoundPixel(y)};
}

PointF asF(Point p) {
  return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

// Squares in integer arithmetic, wide enough for any pair of int32 differences.
double integerLength(int64_t dx, int64_t dy, int64_t dz = 0) {
  return std::sqrt(static_cast<double>(dx * dx + dy * dy + dz * dz));
}

void segment(DrawingSurface& s, Point a, Point b) {
  s.MoveTo(a.x, a.y);
  s.LineTo(b.x, b.y);
}

// The outline of an ellipse is a polyline of about pi*(a+b) points; beyond this many the
// steps are made longer. They are then still far below a pixel off the true curve, and a huge
// ellipse cannot keep the picture busy for minutes.
constexpr double kMaxOutlineSteps = 1.0e6;

}  // namespace

void DrawPlainLine(DrawingSurface& surface, int32_t colour, int width, int x1, int y1, int x2,
                   int y2) {
  surface.SetPenWidth(width);
  surface.SetPenColour(colour);
  surface.MoveTo(x1, y1);
  surface.LineTo(x2, y2);
}

void DrawSimpleArrow(DrawingSurface& surface, int32_t colour, int width, int x1, int y1, int x2,
                     int y2, int k, double f) {
  surface.SetPenColour(colour);
  surface.SetPenWidth(width);
  segment(surface, {x1, y1}, {x2, y2});
  // Each barb is the tip minus f times the line vector rotated by +theta or -theta, so each barb
  // is f of the line's length. Example: (0,0) to (100,0) with k = 6 and f = 0.2 gives barb1 =
  // round(100 - 0.2*86.6, -0.2*50) = (83, -10) and barb2 = (83, 10).
  const double theta = std::numbers::pi / k;
  const double c = std::cos(theta), s = std::sin(theta);
  const double ex = static_cast<double>(x2) - x1, ey = static_cast<double>(y2) - y1;
  const Point barb1 = round(x2 - f * (c * ex - s * ey), y2 - f * (s * ex + c * ey));
  const Point barb2 = round(x2 - f * (c * ex + s * ey), y2 - f * (-s * ex + c * ey));
  segment(surface, {x2, y2}, barb1);
  segment(surface, {x2, y2}, barb2);
}

void DrawFilledArrow(DrawingSurface& surface, int x1, int y1, int x2, int y2, double w,
                     int outlineWidth, int k, double f, int32_t outlineColour, int32_t fillColour) {
  // The differences are taken in int64 so that x2 - x1 cannot overflow int. len is zero only when
  // the two ends coincide, and that case returns before anything divides by len.
  const int64_t idx = static_cast<int64_t>(x2) - x1, idy = static_cast<int64_t>(y2) - y1;
  const double len = integerLength(idx, idy);
  if (len <= 0) return;
  const double dx = static_cast<double>(idx), dy = static_cast<double>(idy);
  // a and b are the tail moved w either side along the unit normal (dy, -dx)/len. a2 and b2 are
  // the same points moved (1 - f) of the way toward the tip, where the head starts.
  const Point a = round(x1 + dy * w / len, y1 - dx * w / len);
  const Point b = round(x1 - dy * w / len, y1 + dx * w / len);
  const Point a2 = round(a.x + (1 - f) * dx, a.y + (1 - f) * dy);
  const Point b2 = round(b.x + (1 - f) * dx, b.y + (1 - f) * dy);
  // h1 and h2 sit on the head's base, f of the vector back from the tip, each t*f*len from the
  // axis. Example: (0,0) to (100,0) with w = 2, f = 0.25 and k = 4 (t = 1) gives a = (0,-2), a2 =
  // (75,-2), h1 = (75,-25), h2 = (75,25), b2 = (75,2) and b = (0,2).
  const double t = std::tan(std::numbers::pi / k);
  const Point h1 = round(x2 - f * dx + t * f * dy, y2 - t * f * dx - f * dy);
  const Point h2 = round(x2 - f * dx - t * f * dy, y2 + t * f * dx - f * dy);
  surface.SetPenColour(outlineColour);
  surface.SetBrushColour(fillColour);
  surface.SetBrushStyle(BrushStyle::Solid);
  surface.SetPenWidth(outlineWidth);
  surface.Polygon({a, a2, h1, {x2, y2}, h2, b2, b});
}

void FillEllipse(DrawingSurface& surface, int32_t fillColour, int32_t outlineColour, PointF q1,
                 PointF q2, PointF q3, PointF q4) {
  // a is half of |q1q4| along (ux, uy), b is half of |q1q2| and the centre is the midpoint of the
  // diagonal q2q4. q3 only widens the bounding box.
  const double len = std::hypot(q4.x - q1.x, q4.y - q1.y);
  if (len == 0) return;
  const double ux = (q4.x - q1.x) / len, uy = (q4.y - q1.y) / len;
  const double a = len / 2;
  const double b = std::hypot(q2.x - q1.x, q2.y - q1.y) / 2;
  const double cx = (q2.x + q4.x) / 2, cy = (q2.y + q4.y) / 2;

  // Pixels off the surface would not show, so the scan keeps to the surface.
  const int64_t x0 = std::max<int64_t>(RoundPixel(std::min({q1.x, q2.x, q3.x, q4.x})), 0);
  const int64_t x1 =
      std::min<int64_t>(RoundPixel(std::max({q1.x, q2.x, q3.x, q4.x})), surface.Width() - 1);
  const int64_t y0 = std::max<int64_t>(RoundPixel(std::min({q1.y, q2.y, q3.y, q4.y})), 0);
  const int64_t y1 =
      std::min<int64_t>(RoundPixel(std::max({q1.y, q2.y, q3.y, q4.y})), surface.Height() - 1);
  // The inside test p^2/a^2 + q^2/b^2 <= 1 is multiplied through by a^2 b^2, so nothing is divided
  // by a or b. With b = 0 only pixels whose q is exactly 0 pass.
  const double a2 = a * a, b2 = b * b, ab2 = a2 * b2;
  for (int64_t x = x0; x <= x1; ++x) {
    for (int64_t y = y0; y <= y1; ++y) {
      const double px = static_cast<double>(x) - cx, py = static_cast<double>(y) - cy;
      // p is the pixel's offset along (ux, uy) from the centre, and q is its offset across that
      // direction.
      const double p = px * ux + py * uy;
      const double q = -px * uy + py * ux;
      if (p * p * b2 + q * q * a2 <= ab2)
        surface.SetPixel(static_cast<int>(x), static_cast<int>(y), fillColour);
    }
  }

  surface.SetPenColour(outlineColour);
  // A step of 2/(a+b) radians gives about pi*(a+b) points. For example, a = 30 and b = 20 give a
  // step of 0.04 and about 157 points. The cap replaces that step once a + b exceeds about 3.2e5.
  const double step = std::max(2 / (a + b), 2 * std::numbers::pi / kMaxOutlineSteps);
  std::vector<Point> outline;
  for (double t = 0; t <= 2 * std::numbers::pi; t += step)
    outline.push_back(round(cx + a * std::cos(t) * ux + b * std::sin(t) * uy,
                            cy + a * std::cos(t) * uy - b * std::sin(t) * ux));
  surface.Polyline(outline);
}

void DrawDiskArrow(DrawingSurface& surface, int x1, int x2, int y1, int y2, int z1, int z2,
                   int32_t fillColour, int32_t outlineColour, int outlineWidth) {
  const int64_t idx = static_cast<int64_t>(x2) - x1, idy = static_cast<int64_t>(y2) - y1,
                idz = static_cast<int64_t>(z2) - z1;
  const double r3 = integerLength(idx, idy, idz);
  if (r3 <= 0) return;
  const double r2 = integerLength(idx, idy);
  const double c = std::fabs(static_cast<double>(idz));
  const double dx = static_cast<double>(idx), dy = static_cast<double>(idy);
  // When v lies along the view axis (r2 = 0), these corners give q2 = q4 = (x1, y1), so
  // FillEllipse gets equal half-axes and draws a circle centred there.
  PointF u1{r3, r3}, u2{r3, r3};
  if (r2 > 0) {
    // u1 has length |dz| along v's screen direction and u2 has length |v| across it. Corners x1 ±
    // u1 ± u2 therefore give half-axes |dz| and |v| about (x1, y1). Example: v = (3,0,4) gives u1
    // = (4,0) and u2 = (0,-5), an ellipse 8 wide and 10 high.
    u1 = {c * dx / r2, c * dy / r2};
    u2 = {r3 * dy / r2, -r3 * dx / r2};
  }
  const Point q1 = round(x1 + u1.x + u2.x, y1 + u1.y + u2.y);
  const Point q2 = round(x1 + u1.x - u2.x, y1 + u1.y - u2.y);
  const Point q3 = round(x1 - u1.x - u2.x, y1 - u1.y - u2.y);
  const Point q4 = round(x1 - u1.x + u2.x, y1 - u1.y + u2.y);
  surface.SetPenWidth(outlineWidth);
  FillEllipse(surface, fillColour, outlineColour, asF(q1), asF(q2), asF(q3), asF(q4));
}

void DrawPlasticArrow(DrawingSurface& surface, int x1, int x2, int y1, int y2, int z1, int z2,
                      int k, double /*f*/, int32_t fillColour, int32_t outlineColour,
                      int outlineWidth) {
  const double f = 0.6;  // the head is always 0.4 of the arrow, whatever the caller asks
  const int64_t idx = static_cast<int64_t>(x2) - x1, idy = static_cast<int64_t>(y2) - y1,
                idz = static_cast<int64_t>(z2) - z1;
  const double l2 = integerLength(idx, idy);
  const double l3 = integerLength(idx, idy, idz);
  // Only a zero screen length returns, because u and n below divide by l2.
  if (l2 <= 0) return;
  const double dx = static_cast<double>(idx), dy = static_cast<double>(idy),
               dz = static_cast<double>(idz);
  const double ux = dx / l2, uy = dy / l2;
  const double nx = dy / l2, ny = -dx / l2;

  // rho is the shaft radius. e is the on-screen half-axis along the shaft of a circle of that
  // radius tilted by dz/l3, which gives the depth of the cap ellipse.
  const double rho = l3 / (2 * k);
  const double e = dz * rho / l3;
  const Point a = round(x1 + rho * nx, y1 + rho * ny);
  const Point b = round(x1 - rho * nx, y1 - rho * ny);
  const Point a2 = round(a.x + f * dx, a.y + f * dy);
  const Point b2 = round(b.x + f * dx, b.y + f * dy);
  // The parallelogram has sides of ±depth along the shaft at p and q. FillEllipse therefore draws
  // half-axes |pq|/2 across the shaft and |depth| along it, centred midway between p and q.
  auto cap = [&](Point p, Point q, double depth) {
    FillEllipse(surface, fillColour, outlineColour, asF(round(p.x - depth * ux, p.y - depth * uy)),
                asF(round(p.x + depth * ux, p.y + depth * uy)),
                asF(round(q.x + depth * ux, q.y + depth * uy)),
                asF(round(q.x - depth * ux, q.y - depth * uy)));
  };

  // (sx, sy) lies f of the way from tail to tip, where the shaft ends and the cone's base is
  // centred. h is the base radius and e2 is the base ellipse's half-axis along the shaft.
  const double sx = x2 - (1 - f) * dx, sy = y2 - (1 - f) * dy;
  const double h = 0.5 * (1 - f) * l3;
  const Point h1 = round(sx + h * nx, sy + h * ny);
  const Point h2 = round(sx - h * nx, sy - h * ny);
  const double e2 = dz * h / l3;

  const double ca = h, cb = std::fabs(e2), cl = (1 - f) * l2;
  // The cone's sides exist only when the tip, cl from the base centre, lies outside the base
  // ellipse, whose half-axis along the shaft is cb and across it is ca.
  const bool cone = cl > cb && cl > 0;
  Point g1, g2;
  if (cone) {
    const double m = cl * cl - cb * cb;
    // g1 and g2 are the points where lines from the tip touch that ellipse. Each lies s across the
    // axis and d from the tip, at angle gamma. Example: cl = 5, cb = 3, ca = 4 give m = 16, s =
    // 3.2, d ≈ 4.53 and gamma = 45 degrees.
    const double d = std::sqrt(m * (m + ca * ca)) / cl;
    const double s = std::sqrt(m) * ca / cl;
    const double gamma = std::asin(s / d);
    const double cg = std::cos(gamma), sg = std::sin(gamma);
    g1 = round(x2 - d * (cg * ux - sg * uy), y2 - d * (sg * ux + cg * uy));
    g2 = round(x2 - d * (cg * ux + sg * uy), y2 - d * (-sg * ux + cg * uy));
  }
  const Point tip{x2, y2};

  surface.SetBrushColour(fillColour);
  surface.SetBrushStyle(BrushStyle::Solid);
  surface.SetPenWidth(outlineWidth);
  // Polygons are edged in the fill colour, so only the segments drawn afterwards in the outline
  // colour show as lines.
  auto fill = [&](std::vector<Point> pts) {
    surface.SetPenColour(fillColour);
    surface.Polygon(pts);
  };
  auto shaft = [&] {
    fill({a, a2, b2, b});
    surface.SetPenColour(outlineColour);
    segment(surface, a, a2);
    segment(surface, b, b2);
  };
  auto coneOutline = [&] {
    surface.SetPenColour(outlineColour);
    surface.MoveTo(g2.x, g2.y);
    surface.LineTo(tip.x, tip.y);
    surface.LineTo(g1.x, g1.y);
  };

  // The pieces go from tail to tip when z1 < z2 and from tip to tail otherwise. Each later piece
  // covers the earlier ones where they overlap.
  if (z1 < z2) {
    cap(a, b, e);
    shaft();
    cap(h1, h2, e2);
    if (cone) {
      fill({g1, tip, g2});
      coneOutline();
    }
  } else {
    if (cone) fill({g1, tip, g2});
    cap(h1, h2, e2);
    if (cone) coneOutline();
    cap(a2, b2, e);
    shaft();
    cap(a, b, e);
  }
}

}  // namespace nmv
