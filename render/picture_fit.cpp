// The fit of the molecule's x-y box into the picture.
#include "render/picture_fit.h"

#include <algorithm>
#include <cmath>

#include "render/field_parse.h"
#include "render/render_error.h"

namespace nmv {

// Takes the size from the surface itself, so the fit follows whichever device the picture is drawn
// on: window, printer page or export image.
void SetPictureSize(ViewTransform& vt, const DrawingSurface& target) {
  SetPictureSize(vt, target.Width(), target.Height());
}

void SetPictureSize(ViewTransform& vt, int width, int height) {
  vt.PictureWidth = width;
  vt.PictureHeight = height;
}

void FitToPicture(const MoleculeModel& model, ViewTransform& vt, const TForm2State& form) {
  // Checked before anything else, because the box below is seeded from Coords[1], which does not
  // exist without atoms.
  if (model.AtomCount < 1) throw RenderError("No molecule is loaded: load a file first.");
  // The zoom is read before the box, so a bad zoom text throws while the ViewTransform still holds
  // its old box and scales.
  vt.Zoom = static_cast<float>(StrictReal(form.Edit6, "Geometry"));

  // Coords is indexed from 1 for both atoms and components (1 = x, 2 = y); atom 1 seeds the
  // extremes, so the loop starts at atom 2.
  float minX = model.Coords[1][1], maxX = minX;
  float minY = model.Coords[1][2], maxY = minY;
  for (int i = 2; i <= model.AtomCount; ++i) {
    minX = std::min(minX, model.Coords[i][1]);
    maxX = std::max(maxX, model.Coords[i][1]);
    minY = std::min(minY, model.Coords[i][2]);
    maxY = std::max(maxY, model.Coords[i][2]);
  }
  const float shiftX = model.PlotShift[1] + vt.MouseShift[1];
  const float shiftY = model.PlotShift[2] + vt.MouseShift[2];
  vt.BoxMinX = minX - shiftX;
  vt.BoxMaxX = maxX - shiftX;
  vt.BoxMinY = minY - shiftY;
  vt.BoxMaxY = maxY - shiftY;
  // A molecule lying along one axis has no extent on the other; widening that axis by 1 on each
  // side keeps dx and dy below from being zero.
  if (std::fabs(vt.BoxMaxX - vt.BoxMinX) < 0.1f) {
    vt.BoxMaxX += 1;
    vt.BoxMinX -= 1;
  }
  if (std::fabs(vt.BoxMaxY - vt.BoxMinY) < 0.1f) {
    vt.BoxMaxY += 1;
    vt.BoxMinY -= 1;
  }

  const double w = vt.PictureWidth, h = vt.PictureHeight, z = vt.Zoom;
  const double dx = static_cast<double>(vt.BoxMaxX) - vt.BoxMinX;
  const double dy = static_cast<double>(vt.BoxMaxY) - vt.BoxMinY;
  // Example: w = 800, z = 1 and dx = 10 give ScaleX = 40, so the box spans 400 pixels, i.e. Zoom/2
  // of the width. OffsetX = 200 - 40 * BoxMinX, which puts BoxMinX at x = 200 and BoxMaxX at x =
  // 600, centred.
  vt.ScaleX = static_cast<float>(w * z / 2 / dx);
  vt.OffsetX =
      static_cast<float>((w / 2) * (1 - z / 2) - vt.BoxMinX * static_cast<double>(vt.ScaleX));
  // ScaleY is negative because pixel rows grow downwards; the offset therefore anchors BoxMaxY,
  // the top of the box, rather than BoxMinY.
  vt.ScaleY = static_cast<float>(-z * h / 2 / dy);
  vt.OffsetY =
      static_cast<float>((h / 2) * (1 - z / 2) - vt.BoxMaxY * static_cast<double>(vt.ScaleY));

  // Both axes get the scale of the limiting side; the other side is centred.
  const double pictureRatio = w / h, boxRatio = dx / dy;
  // Example: w = 800, h = 400, z = 1 and a 10 x 10 box give ScaleX = 40 and ScaleY = -20. The
  // picture ratio 2 exceeds the box ratio 1, so the height limits; ScaleX becomes 20 and the box's
  // x centre goes to x = 400.
  if (pictureRatio > boxRatio) {
    vt.ScaleX = -vt.ScaleY;
    vt.OffsetX =
        static_cast<float>(w / 2 - (static_cast<double>(vt.BoxMaxX) + vt.BoxMinX) * vt.ScaleX / 2);
  }
  // The mirror case: the width limits, so y takes the x scale (negated) and the box's y centre
  // goes to h / 2. With equal ratios neither branch runs and both scales already agree.
  if (pictureRatio < boxRatio) {
    vt.ScaleY = -vt.ScaleX;
    vt.OffsetY =
        static_cast<float>(h / 2 - (static_cast<double>(vt.BoxMaxY) + vt.BoxMinY) * vt.ScaleY / 2);
  }
}

// Each screen point is Offset + Scale * coordinate, so scaling both the scale and the
// offset-to-centre distance by `factor` moves every point as factor * (p - c) + c; the shift is
// then added to the offsets only.
void MoveFit(ViewTransform& vt, double factor, double dx, double dy) {
  const double cx = vt.PictureWidth / 2.0, cy = vt.PictureHeight / 2.0;
  vt.ScaleX = static_cast<float>(vt.ScaleX * factor);
  vt.ScaleY = static_cast<float>(vt.ScaleY * factor);
  vt.OffsetX = static_cast<float>((vt.OffsetX - cx) * factor + cx + dx);
  vt.OffsetY = static_cast<float>((vt.OffsetY - cy) * factor + cy + dy);
}

Rect PictureRoom(const ViewTransform& vt, bool modeTexts) {
  Rect room{0, 0, vt.PictureWidth, vt.PictureHeight};
  // The texts start at the row the mode texts place their first line on.
  if (modeTexts) room.bottom = RoundPixel(0.875 * vt.PictureHeight) - 1;
  return room;
}

namespace {

// One axis of FitMoveInto: the drawing's and the atoms' low and high ends, the room's and the
// target's.
struct AxisSpan {
  double drawnLow, drawnHigh, atomsLow, atomsHigh;
  double roomLow, roomHigh, targetLow, targetHigh;
  // An axis only counts when the atoms sit inside the room but something drawn around them
  // (arrows, dipoles, text) spills past it.
  bool counts() const {
    const bool atomsInside = atomsLow >= roomLow && atomsHigh <= roomHigh;
    return atomsInside && (drawnLow < roomLow || drawnHigh > roomHigh);
  }
  int overshoot() const {
    // Example: drawn 5..110 in a room of 10..100 gives 5 + 10 = 15 pixels; spills on both ends are
    // summed and rounded up.
    return static_cast<int>(
        std::ceil(std::max(0.0, roomLow - drawnLow) + std::max(0.0, drawnHigh - roomHigh)));
  }
  double factor() const {
    const double size = drawnHigh - drawnLow, room = targetHigh - targetLow;
    // Only shrinks, never enlarges: a drawing 105 wide for a target 80 wide gives 80 / 105, about
    // 0.76, while one that already fits gives 1.
    return size > room && size > 0 ? room / size : 1.0;
  }
  // The least shift that brings the drawing, made smaller by `k` about `centre`, inside the
  // target; centred when it is still larger.
  double shift(double k, double centre) const {
    const double low = k * (drawnLow - centre) + centre, high = k * (drawnHigh - centre) + centre;
    // Still wider than the target even after scaling, so the drawing is centred on it instead of
    // being pushed against one edge.
    if (high - low > targetHigh - targetLow) return (targetLow + targetHigh - low - high) / 2;
    if (low < targetLow) return targetLow - low;
    if (high > targetHigh) return targetHigh - high;
    return 0;
  }
};

}  // namespace

FitMove FitMoveInto(const DrawnExtent& e, const Rect& room, const Rect& target, double centreX,
                    double centreY) {
  FitMove move;
  // With nothing measured there is nothing to move, so `needed` stays false.
  if (!e.any) return move;
  const AxisSpan x{double(e.drawn.left),  double(e.drawn.right), double(e.atoms.left),
                   double(e.atoms.right), double(room.left),     double(room.right),
                   double(target.left),   double(target.right)};
  const AxisSpan y{double(e.drawn.top),    double(e.drawn.bottom), double(e.atoms.top),
                   double(e.atoms.bottom), double(room.top),       double(room.bottom),
                   double(target.top),     double(target.bottom)};
  const bool moveX = x.counts(), moveY = y.counts();
  if (!moveX && !moveY) return move;
  move.needed = true;
  if (moveX) {
    // MoveFit scales both axes alike, so both counting axes share the smaller of their factors.
    move.factor = std::min(move.factor, x.factor());
    move.overshoot += x.overshoot();
  }
  if (moveY) {
    move.factor = std::min(move.factor, y.factor());
    move.overshoot += y.overshoot();
  }
  // The shifts are worked out only after both factors have been combined, because each shift
  // depends on the scaled extent of the drawing.
  if (moveX) move.dx = x.shift(move.factor, centreX);
  if (moveY) move.dy = y.shift(move.factor, centreY);
  return move;
}

}  // namespace nmv
