// The GIF picture size: the window's own when it fits, else the largest of the same shape within
// the encoder's limits; the caption that says so and keeps the menu hint.
#include "appcore/gif_picture_size.h"

#include <gtest/gtest.h>

#include "output/gif_encoder.h"

namespace nmv {
namespace {

TEST(GifPictureSizeTest, FitsWithinTheEncoderLimitsKeepingTheShape) {
  struct Case {
    int width, height;
    int fittedWidth, fittedHeight;
    bool reduced;
  };
  const Case cases[] = {
      {800, 600, 800, 600, false},    // fits: untouched
      {1024, 768, 1024, 768, false},  // exactly the limit
      {1600, 1000, 1024, 640, true},  // a maximised window on a 1600x1000 screen: width limits
      {1600, 966, 1024, 618, true},   // the same less a title bar: 618.24 rounds down
      {1025, 768, 1024, 767, true},   // one pixel too wide
      {1000, 1500, 512, 768, true},   // tall: the height limits
      {4000, 1, 1024, 1, true},       // a sliver keeps one row
      {1, 3000, 1, 768, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const GifPictureSize s = FitGifPicture(c.width, c.height);
    EXPECT_EQ(s.width, c.fittedWidth);
    EXPECT_EQ(s.height, c.fittedHeight);
    EXPECT_EQ(s.reduced, c.reduced);
    // Whatever the window, the encoder takes the picture.
    EXPECT_NO_THROW(CheckGifFrameSize(s.width, s.height));
  }
}

TEST(GifPictureSizeTest, CaptionSaysTheSizeAndKeepsTheMenuHint) {
  EXPECT_EQ(GifLimitCaption("Mode 7 (1234.6 cm-1); press <m> to see menu.", 1024, 640),
            "Mode 7 (1234.6 cm-1); saved at 1024x640 (the GIF limit); press <m> to see menu.");
  EXPECT_EQ(GifLimitCaption("Mode 7 (1234.6 cm-1)", 512, 768),
            "Mode 7 (1234.6 cm-1); saved at 512x768 (the GIF limit)");
}

}  // namespace
}  // namespace nmv
