// Projection of model points onto the picture and the stereo passes.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "model/number_text.h"
#include "render/view_transform.h"

namespace nmv {

int RoundPixel(double v) {
  // NaN fails both comparisons below and is reported as out of range, as is any value beyond int.
  const double r = std::nearbyint(v);  // the default rounding mode rounds halves to even
  if (!(r >= std::numeric_limits<int>::min() && r <= std::numeric_limits<int>::max()))
    throw std::range_error("pixel coordinate " + FixedText(v, 6) + " is out of range");
  return static_cast<int>(r);
}

int ScreenX(const ViewTransform& vt, float px, float pz) {
  // The undisplaced forms pass a displacement of zero.
  return ScreenXDisplaced(vt, px, pz, 0.0);
}

int ScreenY(const ViewTransform& vt, float py) {
  return ScreenYDisplaced(vt, py, 0.0);
}

int ScreenDepth(const ViewTransform& vt, float pz) {
  return ScreenDepthDisplaced(vt, pz, 0.0);
}

int ScreenXDisplaced(const ViewTransform& vt, float px, float pz, double dx) {
  // Rotates the point about the vertical axis by the pass angle, scales it for the pass and adds
  // the displacement, then applies the picture scale and offset. The stereo shift is added after
  // rounding, in whole pixels.
  const double x = static_cast<double>(vt.PassCos) * vt.PassScale * px +
                   static_cast<double>(vt.PassSin) * vt.PassScale * pz + dx;
  return RoundPixel(x * vt.ScaleX + vt.OffsetX) + vt.StereoOffset;
}

int ScreenYDisplaced(const ViewTransform& vt, float py, double dy) {
  const double y = static_cast<double>(py) * vt.PassScale + dy;
  return RoundPixel(y * vt.ScaleY + vt.OffsetY);
}

int ScreenDepthDisplaced(const ViewTransform& vt, float pz, double dz) {
  const double z = static_cast<double>(pz) * vt.PassScale + dz;
  // Depth uses ScaleY and no offset.
  return RoundPixel(z * vt.ScaleY);
}

void SetupPasses(ViewTransform& vt) {
  // Must run before BeginPass: stereo draws two passes at half scale.
  if (vt.StereoOn) {
    vt.PassCount = 2;
    vt.PassScale = 0.5f;
    vt.StereoCos = static_cast<float>(std::cos(-0.0872664626));
    vt.StereoSin = static_cast<float>(std::sin(-0.0872664626));
  } else {
    vt.PassCount = 1;
    vt.PassScale = 1.0f;
  }
}

void BeginPass(ViewTransform& vt, int pass) {
  vt.StereoOffset = 0;
  // Pass 1 is unrotated and shifted one way; any other pass takes the stereo rotation and the
  // opposite shift.
  if (vt.StereoOn) vt.StereoOffset = -RoundPixel((vt.PictureWidth / 4) * StereoFraction);
  if (pass == 1) {
    vt.PassCos = 1.0f;
    vt.PassSin = 0.0f;
  } else {
    vt.PassCos = vt.StereoCos;
    vt.PassSin = vt.StereoSin;
    vt.StereoOffset = -vt.StereoOffset;
  }
}

}  // namespace nmv
