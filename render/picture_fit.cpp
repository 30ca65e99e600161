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

}  // namespace nmv
