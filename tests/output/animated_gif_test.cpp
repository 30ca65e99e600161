// The 16-frame animated GIF: the phases of one period, the frame loop and the file.
#include "output/animated_gif.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "model/replacing_file.h"
#include "tests/output/picture_samples.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

using test::Rgb;

// Frames 0 to 8 rise from -0.5 in steps of half of (second argument / 4), and frames 9 to 15
// mirror frames 7 down to 1. The offset of -0.5 does not scale with the second argument. With 2
// the step is 0.5/2, so frame 8 gives 8 * 0.25 - 0.5 = 1.5 and frame 15, mirroring frame 1, gives
// 0.25 - 0.5 = -0.25.
TEST(AnimatedGif, PhasesRunOnePeriodAsATriangle) {
  const double expected1[] = {-0.5, -0.375, -0.25, -0.125, 0.0, 0.125,  0.25,  0.375,
                              0.5,  0.375,  0.25,  0.125,  0.0, -0.125, -0.25, -0.375};
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(AnimationFramePhase(i, 1), expected1[i]) << i;
  EXPECT_DOUBLE_EQ(AnimationFramePhase(0, 2), -0.5);
  EXPECT_DOUBLE_EQ(AnimationFramePhase(8, 2), 1.5);
  EXPECT_DOUBLE_EQ(AnimationFramePhase(15, 2), -0.25);
  // The step is kept in single precision, as the on-screen vibration keeps it.
  EXPECT_EQ(AnimationFramePhase(8, 0.3), 8 * static_cast<double>(0.075f) / 2 - 0.5);
}

// A frame that shows its number: a bar whose position follows the phase, in its own colour.
void DrawTestFrame(const AnimationFrame& frame, Image& image) {
  // The bar starts at x = (phase + 0.5) * 32. Phase -0.5 puts it at 0 and phase 0.5 at 32, so the
  // four columns end at 35, inside the 40-pixel width. The green channel 16 * index (up to 240)
  // makes every frame differ.
  std::fill(image.pixels.begin(), image.pixels.end(), 0u);
  const int x = static_cast<int>((frame.phase + 0.5) * 8 * 4);
  for (int y = 0; y < image.height; ++y) {
    for (int dx = 0; dx < 4; ++dx) image.at(x + dx, y) = Rgb(255, 16 * frame.index, 0);
  }
}

// Inside the draw callback, progress has as many entries as calls had before this frame. So
// progress is reported once after each frame is drawn, and the file is not yet at its path while
// frames are still being drawn.
TEST(AnimatedGif, Writes16LoopingFramesDrawnInOrder) {
  test::TempDir dir;
  const std::string path = dir.file("vib.gif");
  std::vector<AnimationFrame> calls;
  std::vector<Image> drawn;
  std::vector<int> progress;
  AnimationRequest request;
  request.path = path;
  request.width = 40;
  request.height = 12;
  WriteAnimatedGif(
      request,
      [&](const AnimationFrame& frame, Image& image) {
        EXPECT_EQ(image.width, 40);
        EXPECT_EQ(image.height, 12);
        EXPECT_EQ(progress.size(), calls.size());
        EXPECT_EQ(std::filesystem::exists(path), false);
        calls.push_back(frame);
        DrawTestFrame(frame, image);
        drawn.push_back(image);
      },
      [&](int written) { progress.push_back(written); });
  // Frames arrive with indices 0 to 15 in order, and their phases match AnimationFramePhase with
  // second argument 1. Progress counts 1 to 16.
  ASSERT_EQ(calls.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(calls[i].index, i);
    EXPECT_DOUBLE_EQ(calls[i].phase, AnimationFramePhase(i, 1));
    EXPECT_EQ(progress[i], i + 1);
  }

  // A GIF89a signature at the start and the trailer byte 0x3B at the end show a complete file
  // without any decoder.
  const std::string file = test::ReadFile(path);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.substr(0, 6), "GIF89a");
  EXPECT_EQ(file.back(), '\x3B');
  // Each test frame has only two colours, so colour reduction is exact and the decoded pixels must
  // equal the drawn ones. Every frame carries a delay of 20, and the loop count is 65535.
  if (test::HaveCommand("gifbuild")) {
    std::string error;
    const auto gif = test::DecodeWithGiflib(path, &error);
    ASSERT_TRUE(gif) << error;
    EXPECT_EQ(gif->loop, 65535);
    EXPECT_EQ(gif->delays, std::vector<int>(16, 20));
    ASSERT_EQ(gif->frames.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(gif->frames[i].pixels == drawn[i].pixels) << i;
  }
  if (test::HaveCommand("identify") && test::HaveCommand("convert")) {
    std::string error;
    const auto gif = test::DecodeWithImageMagick(path, &error);
    ASSERT_TRUE(gif) << error;
    EXPECT_EQ(gif->delays, std::vector<int>(16, 20));
    ASSERT_EQ(gif->frames.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(gif->frames[i].pixels == drawn[i].pixels) << i;
  }
  // The test skips only when both decoders are missing. If either one was found, its checks above
  // have already run.
  if (!test::HaveCommand("gifbuild") && !test::HaveCommand("identify")) {
    GTEST_SKIP() << "neither giflib-tools nor ImageMagick is installed to decode the file";
  }
}

// In every case the previous content survives, and the folder keeps just one entry. The size and
// delay cases expect zero draws, so those checks happen before any frame is drawn.
TEST(AnimatedGif, AnAnimationThatStopsLeavesNoFile) {
  struct Case {
    const char* name;
    int width, height, delay;
    int throwAtFrame;  // -1: the drawing never fails
    const char* message;
    // Counts draw calls, including the one that throws. A throw at index 5 means 6 calls, because
    // indices start at 0.
    int framesDrawn;
  } cases[] = {
      {"too wide", 1025, 600, 20, -1, "Window width must be reduced to 1024!", 0},
      {"too tall", 800, 769, 20, -1, "Form height must be reduced to 768!", 0},
      {"bad delay", 80, 60, 70000, -1, "found 70000", 0},
      {"drawing fails", 80, 60, 20, 5, "Z-Clip High is not a number", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string path = dir.file("vib.gif");
    test::WriteFile(path, "previous");
    AnimationRequest request{path, c.width, c.height, 1, c.delay};
    int drawnFrames = 0;
    try {
      WriteAnimatedGif(request, [&](const AnimationFrame& frame, Image& image) {
        ++drawnFrames;
        if (frame.index == c.throwAtFrame) throw std::runtime_error("Z-Clip High is not a number");
        DrawTestFrame(frame, image);
      });
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      // The test looks for a substring, so the error may carry more text around the expected
      // message.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(drawnFrames, c.framesDrawn);
    EXPECT_EQ(test::ReadFile(path), "previous");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
  }
}

}  // namespace
}  // namespace nmv
