// Rounding of pixel coordinates, the projection and the stereo passes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "render/view_transform.h"

namespace nmv {
namespace {

// Exact halves go to the even neighbour on both sides of zero (-2.5 gives -2). Values just off a
// half go to the nearest integer.
TEST(RoundPixel, HalvesGoToTheEvenNeighbour) {
  const struct {
    double in;
    int out;
  } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {-0.5, 0},    {-1.5, -2},
               {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {937.5, 938}, {150.0, 150}};
  for (const auto& c : cases) EXPECT_EQ(RoundPixel(c.in), c.out) << c.in;
}

// The largest int32 still converts. One above it, a value far below, and NaN all raise
// range_error.
TEST(RoundPixel, OutsideInt32IsAnError) {
  EXPECT_EQ(RoundPixel(2147483647.0), 2147483647);
  EXPECT_THROW(RoundPixel(2147483648.0), std::range_error);
  EXPECT_THROW(RoundPixel(-3e9), std::range_error);
  EXPECT_THROW(RoundPixel(std::numeric_limits<double>::quiet_NaN()), std::range_error);
}

// At width 800, stereo gives two passes at half scale. Pass 1 is unrotated. Pass 2 turns by the
// angle whose sine is -0.0871557 (about -5 degrees).
TEST(StereoPasses, OffsetsAreMinusAndPlus150AtWidth800) {
  ViewTransform vt;
  vt.PictureWidth = 800;
  vt.StereoOn = true;
  SetupPasses(vt);
  EXPECT_EQ(vt.PassCount, 2);
  EXPECT_FLOAT_EQ(vt.PassScale, 0.5f);
  // Passes are numbered from 1. BeginPass is called here only after SetupPasses has set the count
  // and scale.
  BeginPass(vt, 1);
  EXPECT_EQ(vt.StereoOffset, -150);
  EXPECT_FLOAT_EQ(vt.PassCos, 1);
  EXPECT_FLOAT_EQ(vt.PassSin, 0);
  BeginPass(vt, 2);
  EXPECT_EQ(vt.StereoOffset, 150);
  EXPECT_NEAR(vt.PassSin, -0.0871557, 1e-6);
  EXPECT_NEAR(vt.PassCos, 0.9961947, 1e-6);
}

// Without StereoOn there is a single pass at full size and with no sideways shift.
TEST(StereoPasses, MonoHasOnePassWithoutOffset) {
  ViewTransform vt;
  vt.PictureWidth = 800;
  SetupPasses(vt);
  BeginPass(vt, 1);
  EXPECT_EQ(vt.PassCount, 1);
  EXPECT_EQ(vt.StereoOffset, 0);
  EXPECT_FLOAT_EQ(vt.PassScale, 1);
}

TEST(ScreenProjection, DisplacementIsAddedAfterThePassScaling) {
  ViewTransform vt;
  vt.ScaleX = 100;
  vt.OffsetX = 400;
  vt.ScaleY = -100;
  vt.OffsetY = 300;
  vt.PictureWidth = 800;
  vt.StereoOn = true;
  SetupPasses(vt);
  BeginPass(vt, 1);
  // Half-size image 150 pixels left; the displacement keeps its full size.
  EXPECT_EQ(ScreenX(vt, 2, 0), 400 + 100 - 150);
  // Undisplaced x is 400 + 2*100*0.5 - 150 = 350. A displacement of 1.0 adds the full 100 rather
  // than 50, giving 450.
  EXPECT_EQ(ScreenXDisplaced(vt, 2, 0, 1.0), 400 + 200 - 150);
  // Y gets no stereo shift: 300 - 100*1*0.5 = 250, and the displacement adds a full -100 to give
  // 150. Depth has no offset: 2 at half scale is -100, and the displacement adds another -100.
  EXPECT_EQ(ScreenY(vt, 1), 250);
  EXPECT_EQ(ScreenYDisplaced(vt, 1, 1.0), 150);
  EXPECT_EQ(ScreenDepth(vt, 2), -100);
  EXPECT_EQ(ScreenDepthDisplaced(vt, 2, 1.0), -200);
}

}  // namespace
}  // namespace nmv
