// Placing the molecule on the picture: size, zoom, fitted scales and offsets, stereo passes.
#pragma once

#include <cstdint>

namespace nmv {

constexpr double StereoFraction = 0.75;

struct ViewTransform {
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
  float Zoom = 1.0f;
  float BoxMinX = 0, BoxMaxX = 0, BoxMinY = 0, BoxMaxY = 0;
  float ScaleX = 1, OffsetX = 0;
  float ScaleY = -1, OffsetY = 0;  // ScaleY is negative: model y points up
  int32_t PassCount = 1;
  float PassScale = 1;
  float PassCos = 1, PassSin = 0;
  float StereoCos = 1, StereoSin = 0;
  int32_t StereoOffset = 0;

  // Inputs kept with the view.
  float MouseShift[3] = {0, 0, 0};  // x, y in Angstrom from right-button drags ([0] unused)
  bool StereoOn = false;
  bool DrawToPrinter = false;
  bool DrawToBitmap = false;
};

}  // namespace nmv

#include "model/arrays.h"

namespace nmv {

// Rounds to the nearest integer, halves to even. Throws std::range_error outside int32.
int RoundPixel(double v);

// Screen position of a model point p (x, y, z at [1..3]) in the current pass.
int ScreenX(const ViewTransform& vt, float px, float pz);
int ScreenY(const ViewTransform& vt, float py);
int ScreenDepth(const ViewTransform& vt, float pz);
// A displaced point p + d: the displacement is added after the pass scaling.
int ScreenXDisplaced(const ViewTransform& vt, float px, float pz, double dx);
int ScreenYDisplaced(const ViewTransform& vt, float py, double dy);
int ScreenDepthDisplaced(const ViewTransform& vt, float pz, double dz);

// Sets PassCount, PassScale, StereoCos, StereoSin from StereoOn.
void SetupPasses(ViewTransform& vt);
// Sets PassCos, PassSin and StereoOffset for pass 1 or 2.
void BeginPass(ViewTransform& vt, int pass);

}  // namespace nmv
