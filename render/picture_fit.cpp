// The fit of the molecule's x-y box into the picture.
#include "render/picture_fit.h"

#include <algorithm>
#include <cmath>

#include "render/field_parse.h"
#include "render/render_error.h"

namespace nmv {

void SetPictureSize(ViewTransform& vt, const DrawingSurface& target) {
  SetPictureSize(vt, target.Width(), target.Height());
}

void SetPictureSize(ViewTransform& vt, int width, int height) {
  vt.PictureWidth = width;
  vt.PictureHeight = height;
}

void FitToPicture(const MoleculeModel& model, ViewTransform& vt, const TForm2State& form) {
  if (model.AtomCount < 1) throw RenderError("No molecule is loaded: load a file first.");
  vt.Zoom = static_cast<float>(StrictReal(form.Edit6, "Geometry"));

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
  vt.ScaleX = static_cast<float>(w * z / 2 / dx);
  vt.OffsetX =
      static_cast<float>((w / 2) * (1 - z / 2) - vt.BoxMinX * static_cast<double>(vt.ScaleX));
  vt.ScaleY = static_cast<float>(-z * h / 2 / dy);
  vt.OffsetY =
      static_cast<float>((h / 2) * (1 - z / 2) - vt.BoxMaxY * static_cast<double>(vt.ScaleY));

  // Both axes get the scale of the limiting side; the other side is centred.
  const double pictureRatio = w / h, boxRatio = dx / dy;
  if (pictureRatio > boxRatio) {
    vt.ScaleX = -vt.ScaleY;
    vt.OffsetX =
        static_cast<float>(w / 2 - (static_cast<double>(vt.BoxMaxX) + vt.BoxMinX) * vt.ScaleX / 2);
  }
  if (pictureRatio < boxRatio) {
    vt.ScaleY = -vt.ScaleX;
    vt.OffsetY =
        static_cast<float>(h / 2 - (static_cast<double>(vt.BoxMaxY) + vt.BoxMinY) * vt.ScaleY / 2);
  }
}

void ShrinkFitAboutCentre(ViewTransform& vt, double factor) {
  const double cx = vt.PictureWidth / 2.0, cy = vt.PictureHeight / 2.0;
  vt.ScaleX = static_cast<float>(vt.ScaleX * factor);
  vt.ScaleY = static_cast<float>(vt.ScaleY * factor);
  vt.OffsetX = static_cast<float>(vt.OffsetX * factor + (1 - factor) * cx);
  vt.OffsetY = static_cast<float>(vt.OffsetY * factor + (1 - factor) * cy);
}

Rect PictureRoom(const ViewTransform& vt, bool modeTexts) {
  Rect room{0, 0, vt.PictureWidth, vt.PictureHeight};
  // The texts start at the row the mode texts place their first line on.
  if (modeTexts) room.bottom = RoundPixel(0.875 * vt.PictureHeight) - 1;
  return room;
}

double ShrinkFactorToFit(const DrawnExtent& e, const Rect& room, double centreX, double centreY,
                         int* overshoot) {
  double k = 1;
  int over = 0;
  if (!e.any) {
    if (overshoot) *overshoot = 0;
    return k;
  }
  // Each side: the distance from the centre the room allows over the distance drawn.
  auto hold = [&](bool atomsInside, double allowed, double drawn) {
    if (!atomsInside || drawn <= allowed) return;
    over += static_cast<int>(std::ceil(drawn - allowed));
    if (allowed > 0 && drawn > 0) k = std::min(k, allowed / drawn);
  };
  hold(e.atoms.left >= room.left, centreX - room.left, centreX - e.drawn.left);
  hold(e.atoms.right <= room.right, room.right - centreX, e.drawn.right - centreX);
  hold(e.atoms.top >= room.top, centreY - room.top, centreY - e.drawn.top);
  hold(e.atoms.bottom <= room.bottom, room.bottom - centreY, e.drawn.bottom - centreY);
  if (overshoot) *overshoot = over;
  return k;
}

}  // namespace nmv
