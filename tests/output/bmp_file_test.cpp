// The 24-bit BMP file: its byte layout and what another reader sees in it.
#include "output/bmp_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/replacing_file.h"
#include "tests/output/picture_samples.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

using test::Rgb;

// Reads a little-endian 32-bit value. The top byte is widened to uint32_t before shifting by 24,
// so a byte of 128 or more does not shift into the sign bit of an int.
uint32_t Le32(const std::vector<uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Each 3-pixel row takes 9 bytes and is padded to 12. That gives 24 bytes of pixels and a file
// size of 54 + 24 = 78. Rows are stored bottom row first, each pixel as blue, green, red. The top
// 0xFF byte of the last pixel does not appear in the output.
TEST(BmpFile, WritesTheHeadersAndBottomUpPaddedRows) {
  Image image(3, 2, 0);
  image.at(0, 0) = Rgb(1, 2, 3);
  image.at(1, 0) = Rgb(4, 5, 6);
  image.at(2, 0) = Rgb(7, 8, 9);
  image.at(0, 1) = Rgb(10, 11, 12);
  image.at(1, 1) = Rgb(13, 14, 15);
  image.at(2, 1) = 0xFF000000u | Rgb(16, 17, 18);  // the top byte is not a colour
  const std::vector<uint8_t> expected = {
      'B', 'M', 78, 0,  0,  0,  0,  0,  0,  0, 54, 0, 0, 0,        // file header: size 54 + 2 * 12
      40,  0,   0,  0,                                             // info header size
      3,   0,   0,  0,  2,  0,  0,  0,                             // width, height (bottom-up)
      1,   0,   24, 0,                                             // planes, bits per pixel
      0,   0,   0,  0,  24, 0,  0,  0,                             // BI_RGB, pixel data size
      0,   0,   0,  0,  0,  0,  0,  0,  0,  0, 0,  0, 0, 0, 0, 0,  // resolution, colours
      12,  11,  10, 15, 14, 13, 18, 17, 16, 0, 0,  0,  // bottom row first, blue green red
      3,   2,   1,  6,  5,  4,  9,  8,  7,  0, 0,  0,  // top row, padded to 12 bytes
  };
  EXPECT_EQ(EncodeBmp(image), expected);
}

// Stride is width * 3 rounded up to a multiple of 4. Width 1 gives 4, width 2 gives 8 (from 6),
// width 3 and width 4 give 12. Offset 2 holds the file size and offset 34 the pixel data size.
TEST(BmpFile, RowsArePaddedToFourBytes) {
  for (int width = 1; width <= 8; ++width) {
    const std::vector<uint8_t> bmp = EncodeBmp(Image(width, 3, Rgb(50, 60, 70)));
    const uint32_t stride = (width * 3 + 3) / 4 * 4;
    EXPECT_EQ(bmp.size(), 54 + 3 * stride) << width;
    EXPECT_EQ(Le32(bmp, 2), bmp.size());
    EXPECT_EQ(Le32(bmp, 34), 3 * stride);
  }
}

// A picture with zero width or zero height is refused with SaveError instead of producing a header
// with no rows.
TEST(BmpFile, RefusesAnEmptyPicture) {
  EXPECT_THROW(EncodeBmp(Image(0, 5)), SaveError);
  EXPECT_THROW(EncodeBmp(Image(5, 0)), SaveError);
}

// An odd width of 801 needs padding, since 2403 row bytes become 2404. ImageMagick must read back
// the same pixels.
TEST(BmpFile, ImageMagickReadsTheSamePixels) {
  if (!test::HaveCommand("convert")) GTEST_SKIP() << "ImageMagick (convert) is not installed";
  test::TempDir dir;
  const Image image = test::LineArt(801, 601, 3, true);
  SaveBmp(dir.file("p.bmp"), image);
  std::string error;
  const auto read = test::ReadWithImageMagick(dir.file("p.bmp"), &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->width, 801);
  EXPECT_EQ(read->height, 601);
  EXPECT_TRUE(read->pixels == image.pixels);
}

// The saved bytes must equal EncodeBmp's output. Saving into a missing folder throws SaveError.
TEST(BmpFile, SaveWritesTheWholeFileOrNothing) {
  test::TempDir dir;
  const Image image(800, 600, Rgb(0, 0, 0));
  SaveBmp(dir.file("p.bmp"), image);
  const std::string file = test::ReadFile(dir.file("p.bmp"));
  const std::vector<uint8_t> expected = EncodeBmp(image);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.end()), expected);
  EXPECT_THROW(SaveBmp(dir.file("missing/p.bmp"), image), SaveError);
}

}  // namespace
}  // namespace nmv
