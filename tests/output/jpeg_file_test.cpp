// The JPEG file: baseline, quality 90, and what a decoder sees in it.
#include "output/jpeg_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "model/replacing_file.h"
#include "tests/output/picture_samples.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

using test::Rgb;

struct Segment {
  uint8_t marker;
  std::vector<uint8_t> body;
};

// The marker segments before the scan data.
std::vector<Segment> Segments(const std::vector<uint8_t>& jpeg) {
  std::vector<Segment> segments;
  std::size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    const uint8_t marker = jpeg[at + 1];
    const std::size_t length = (jpeg[at + 2] << 8) | jpeg[at + 3];
    segments.push_back({marker, {jpeg.begin() + at + 4, jpeg.begin() + at + 2 + length}});
    if (marker == 0xDA) break;
    at += 2 + length;
  }
  return segments;
}

TEST(JpegFile, IsABaselineColourJfifOfQuality90) {
  const std::vector<uint8_t> jpeg = EncodeJpeg(test::Gradient(321, 123));
  ASSERT_GT(jpeg.size(), 4u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
  EXPECT_EQ(jpeg[jpeg.size() - 1], 0xD9);
  bool jfif = false, baseline = false, progressive = false;
  std::vector<int> firstQuantisers;
  for (const Segment& s : Segments(jpeg)) {
    if (s.marker == 0xE0)
      jfif = std::string(s.body.begin(), s.body.begin() + 5) == std::string("JFIF\0", 5);
    if (s.marker == 0xC0) {
      baseline = true;
      EXPECT_EQ(s.body[0], 8);                       // 8-bit samples
      EXPECT_EQ((s.body[1] << 8) | s.body[2], 123);  // height
      EXPECT_EQ((s.body[3] << 8) | s.body[4], 321);  // width
      EXPECT_EQ(s.body[5], 3);                       // three colour components
    }
    if (s.marker == 0xC2) progressive = true;
    // Each table: precision/id byte, then 64 values in zigzag order.
    if (s.marker == 0xDB) {
      for (std::size_t t = 0; t + 65 <= s.body.size(); t += 65)
        firstQuantisers.push_back(s.body[t + 1]);
    }
  }
  EXPECT_TRUE(jfif);
  EXPECT_TRUE(baseline);
  EXPECT_FALSE(progressive);
  // Quality 90 scales the standard tables by 20%: 16 -> 3 (luminance), 17 -> 3 (chrominance).
  EXPECT_EQ(firstQuantisers, (std::vector<int>{3, 3}));
}

double MeanChannelError(const Image& a, const Image& b) {
  double sum = 0;
  for (std::size_t k = 0; k < a.pixels.size(); ++k) {
    for (int shift : {0, 8, 16}) {
      sum += std::abs(static_cast<int>((a.pixels[k] >> shift) & 0xFF) -
                      static_cast<int>((b.pixels[k] >> shift) & 0xFF));
    }
  }
  return sum / (3.0 * a.pixels.size());
}

TEST(JpegFile, DecodesToNearlyTheSamePixels) {
  if (!test::HaveCommand("convert")) GTEST_SKIP() << "ImageMagick (convert) is not installed";
  test::TempDir dir;
  struct Case {
    const char* name;
    Image image;
    double maxMeanError;
  } cases[] = {
      {"gradient", test::Gradient(800, 600), 1.0},
      {"line art", test::LineArt(800, 600, 4, false), 1.5},
      {"1x1", test::OneColour(1, 1, Rgb(200, 40, 90)), 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveJpeg(dir.file("p.jpg"), c.image);
    std::string error;
    const auto read = test::ReadWithImageMagick(dir.file("p.jpg"), &error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->width, c.image.width);
    ASSERT_EQ(read->height, c.image.height);
    EXPECT_LT(MeanChannelError(*read, c.image), c.maxMeanError);
  }
}

TEST(JpegFile, RefusesAnEmptyPictureAndAnUnwritablePath) {
  EXPECT_THROW(EncodeJpeg(Image(0, 0)), SaveError);
  test::TempDir dir;
  EXPECT_THROW(SaveJpeg(dir.file("missing/p.jpg"), Image(4, 4)), SaveError);
}

TEST(JpegFile, ReportsLibjpegErrorsAsSaveErrors) {
  // Wider than the format's 65500 pixels: libjpeg refuses it and the message says why.
  try {
    EncodeJpeg(Image(70000, 1));
    ADD_FAILURE() << "accepted";
  } catch (const SaveError& e) {
    EXPECT_NE(std::string(e.what()).find("JPEG encoding failed: "), std::string::npos);
  }
}

}  // namespace
}  // namespace nmv
