// The vibration as a movie: the frames of a period, the checks, the file, progress and cancel.
#include "appcore/vibration_video.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/replacing_file.h"
#include "output/animated_gif.h"
#include "render/picture_fit.h"
#include "render/qpainter_surface.h"
#include "tests/render/test_molecules.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

// A period lasts the 16 frames at 25 fps, i.e. 0.64 s, at any rate. Frames are 0.64 × fps rounded:
// 30 gives 19.2 → 19 and 120 gives 76.8 → 77. The count never drops below 2, so 1 fps (0.64) gives
// 2.
TEST(VibrationVideo, APeriodLastsAsLongAsOnScreenAtAnyRate) {
  const std::pair<int, int> cases[] = {{25, 16},  {50, 32}, {30, 19}, {24, 15}, {60, 38},
                                       {120, 77}, {4, 3},   {2, 2},   {1, 2}};
  for (const auto& [fps, frames] : cases) EXPECT_EQ(VideoFramesPerCycle(fps), frames) << fps;
  VideoRequest r;
  // The default request is 25 fps for 4 cycles, giving 16 × 4 = 64 frames. At 30 fps for 10 cycles
  // it is 19 × 10 = 190.
  EXPECT_EQ(VideoFrameCount(r), 64);  // 25 frames per second, 4 cycles
  r.fps = 30;
  r.cycles = 10;
  EXPECT_EQ(VideoFrameCount(r), 190);
}

TEST(VibrationVideo, AtSixteenFramesAPeriodTheFramesAreTheGifs) {
  for (double scale : {1.0, 2.0, 0.3}) {
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(VideoFramePhase(i, 16, scale), AnimationFramePhase(i, scale)) << scale << " " << i;
      // Frame i + 48 is frame i of the fourth cycle and has the same phase as frame i.
      EXPECT_EQ(VideoFramePhase(i + 48, 16, scale), AnimationFramePhase(i, scale)) << "cycle 4";
    }
  }
  // Other rates: the same triangle sampled evenly, from -0.5 up to scale - 0.5 and back.
  EXPECT_DOUBLE_EQ(VideoFramePhase(0, 32, 1), -0.5);
  // With 32 frames, the rise from -0.5 to 0.5 takes 16 steps of 0.0625, so frame 1 is -0.4375 and
  // frame 16 is the peak. Frame 31, on the way down, matches frame 1.
  EXPECT_DOUBLE_EQ(VideoFramePhase(1, 32, 1), -0.4375);
  EXPECT_DOUBLE_EQ(VideoFramePhase(16, 32, 1), 0.5);
  EXPECT_DOUBLE_EQ(VideoFramePhase(31, 32, 1), -0.4375);
  // Two frames at scale 2: frame 1 is the peak, scale - 0.5 = 1.5.
  EXPECT_DOUBLE_EQ(VideoFramePhase(1, 2, 2), 1.5);
  // Even for an odd 19 frames, frame i and frame 19 - i mirror each other.
  for (int i = 1; i < 19; ++i)
    EXPECT_NEAR(VideoFramePhase(i, 19, 1), VideoFramePhase(19 - i, 19, 1), 1e-12) << i;
}

TEST(VibrationVideo, RequestsNoMovieCanBeWrittenForAreRefused) {
  struct Case {
    const char* what;
    VideoRequest r;
    const char* phrase;
  };
  // Builds a request that is valid apart from the one change made, so each case fails only on its
  // own check.
  auto with = [](auto change) {
    VideoRequest r;
    r.path = "a.mp4";
    change(r);
    return r;
  };
  const Case cases[] = {
      {"a GIF name", with([](VideoRequest& r) { r.path = "a.gif"; }), "written as .mp4 or .webm"},
      {"odd width", with([](VideoRequest& r) { r.width = 321; }), "even width and height"},
      {"no frames", with([](VideoRequest& r) { r.fps = 0; }), "frames per second, not 0"},
      {"no cycles", with([](VideoRequest& r) { r.cycles = 0; }), "1 to 1000 cycles, not 0"},
      {"too many", with([](VideoRequest& r) { r.cycles = 1001; }), "not 1001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      CheckVideoRequest(c.r);
      ADD_FAILURE() << "accepted";
    } catch (const SaveError& e) {
      EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << e.what();
    }
  }
  // An upper-case .WEBM under a folder is accepted, so the extension check ignores case.
  EXPECT_NO_THROW(CheckVideoRequest(with([](VideoRequest& r) { r.path = "/x/B.WEBM"; })));
}

// Holds a 160x120 picture of the triatomic. At 10 fps a period is 0.64 × 10 = 6.4 → 6 frames, so 3
// cycles make 18 frames.
struct VibrationVideoFile : ::testing::Test {
  test::TempDir dir;
  MoleculeModel model = test::Triatomic();
  ViewTransform vt;
  TForm2State form;
  FrameOptions options;
  VideoRequest request;

  void SetUp() override {
    EnsureGuiApplication();
    SetPictureSize(vt, 160, 120);
    FitToPicture(model, vt, form);
    request.width = 160;
    request.height = 120;
    request.fps = 10;  // 6 frames a period
    request.cycles = 3;
  }
};

// Writes the same request as .mp4 and then as .webm, with a progress callback and a frame callback
// that sums each frame's low byte.
TEST_F(VibrationVideoFile, WritesEveryFrameOfEveryCycleAndTellsProgress) {
  for (const char* name : {"v.mp4", "v.webm"}) {
    SCOPED_TRACE(name);
    request.path = dir.file(name);
    std::vector<int> done;
    std::vector<uint32_t> pixelSums;
    Image first;
    const bool written =
        WriteVibrationVideo(request, model, vt, options, Progress{[&](int d, int total) {
                              EXPECT_EQ(total, 18);
                              done.push_back(d);
                              return true;
                            }},
                            [&](const Image& frame) {
                              uint32_t sum = 0;
                              for (uint32_t p : frame.pixels) sum += p & 0xFF;
                              pixelSums.push_back(sum);
                              if (first.width == 0) first = frame;
                            });
    EXPECT_TRUE(written);
    std::vector<int> expected(18);
    for (int i = 0; i < 18; ++i) expected[i] = i + 1;
    // Progress is reported once per frame, 1 to 18, each time against a total of 18.
    EXPECT_EQ(done, expected);
    ASSERT_EQ(pixelSums.size(), 18u);
    // White bonds on black that move: the frames differ within a period and repeat with it.
    EXPECT_GT(pixelSums[0], 0u);
    EXPECT_NE(pixelSums[0], pixelSums[3]);
    // Frames 6 apart have equal sums, so each of the three cycles repeats the first.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(pixelSums[i], pixelSums[i + 6]) << i;

    const VideoFileFacts facts = ReadVideoFileFacts(request.path);
    EXPECT_EQ(facts.frames, 18);
    EXPECT_EQ(facts.width, 160);
    EXPECT_EQ(facts.height, 120);
    EXPECT_EQ(facts.pixelFormat, "yuv420p");
    // 18 frames at 10 fps is 1.8 s. The tolerance allows about one frame either way.
    EXPECT_NEAR(facts.seconds, 1.8, 0.11);
    // The first frame as drawn: the white bonds stay bright, the black stays dark.
    ASSERT_EQ(facts.firstFrame.pixels.size(), first.pixels.size());
    // Pixels drawn with a low byte above 128 count as bond pixels. Lossy encoding is tolerated as
    // long as bonds average over 150 and the background under 10.
    double bright = 0, dark = 0;
    int bonds = 0;
    for (std::size_t i = 0; i < first.pixels.size(); ++i) {
      const int drawn = first.pixels[i] & 0xFF, read = facts.firstFrame.pixels[i] & 0xFF;
      if (drawn > 128) {
        bright += read;
        ++bonds;
      } else {
        dark += read;
      }
    }
    ASSERT_GT(bonds, 40);
    EXPECT_GT(bright / bonds, 150);
    EXPECT_LT(dark / (first.pixels.size() - bonds), 10);
  }
  // The extension chooses the codec: h264 for .mp4 and vp9 for .webm.
  EXPECT_EQ(ReadVideoFileFacts(dir.file("v.mp4")).codec, "h264");
  EXPECT_EQ(ReadVideoFileFacts(dir.file("v.webm")).codec, "vp9");
}

TEST_F(VibrationVideoFile, ACancelledOrFailedExportLeavesTheOldFile) {
  request.path = dir.file("v.mp4");
  test::WriteFile(request.path, "old");
  int frames = 0;
  EXPECT_FALSE(WriteVibrationVideo(request, model, vt, options,
                                   Progress{[&](int d, int) { return ++frames, d < 5; }}));
  EXPECT_EQ(frames, 5);
  // No mode to draw: the frame's error, after the writer has started.
  MoleculeModel none = model;
  none.SelectedMode = 0;
  EXPECT_ANY_THROW(WriteVibrationVideo(request, none, vt, options));
  request.width = 161;
  // An odd width is refused with SaveError. After all three failures the old file keeps "old" and
  // is the folder's only entry, so no partial file is left behind.
  EXPECT_THROW(WriteVibrationVideo(request, model, vt, options), SaveError);
  EXPECT_EQ(test::ReadFile(request.path), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace nmv
