// The movie writer: formats by name, the size and rate checks, files read back by FFmpeg, and
// failed writes that leave the old file alone.
#include "output/video_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/replacing_file.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

// Frame `index`: a red bar on black that moves one step per frame.
Image barFrame(int width, int height, int index) {
  // The bar is four pixels wide and its left edge moves 4 pixels per frame, wrapping modulo width
  // - 4 so x + 3 stays inside the row; width 96 gives x = 56 at frame 14 and 92 % 92 = 0 at frame
  // 23.
  Image image(width, height, 0);
  const int x = (index * 4) % (width - 4);
  for (int y = 0; y < height; ++y)
    for (int dx = 0; dx < 4; ++dx) image.at(x + dx, y) = 0x0000FF;
  return image;
}

// The files in `dir`, so a test sees that no temporary file stayed behind.
std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  // directory_iterator gives no fixed order, so the names are sorted before they are compared with
  // a sorted list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(VideoWriter, TheExtensionNamesTheFormat) {
  const std::pair<const char*, std::optional<VideoFormat>> cases[] = {
      {"a.mp4", VideoFormat::Mp4},   {"/x/A.MP4", VideoFormat::Mp4},
      {"a.webm", VideoFormat::WebM}, {"a.WebM", VideoFormat::WebM},
      {"a.gif", std::nullopt},       {"mp4", std::nullopt},
      {"a.mp4.gif", std::nullopt},   {"", std::nullopt},
  };
  // Matching ignores case and looks only at the last extension: "a.mp4.gif" is no movie, and
  // neither is a bare "mp4" or an empty name.
  for (const auto& [name, format] : cases) EXPECT_EQ(VideoFormatOf(name), format) << name;
}

TEST(VideoWriter, RefusesOddSizesAndRatesOutOfRange) {
  struct Case {
    int width, height, fps;
    const char* phrase;  // nullptr: accepted
  } cases[] = {
      {800, 600, 25, nullptr},
      {2, 2, 1, nullptr},
      {16384, 16384, 120, nullptr},
      {801, 600, 25, "even width and height (4:2:0 colour), not 801 x 600"},
      {800, 599, 25, "even width and height"},
      {0, 600, 25, "2 to 16384 pixels each way, not 0 x 600"},
      {16386, 600, 25, "2 to 16384"},
      {800, 600, 0, "1 to 120 frames per second, not 0"},
      {800, 600, 121, "not 121"},
  };
  // Both ends of each range pass (2 and 16384 pixels, 1 and 120 fps) and one step outside fails;
  // 16386 is even, so it trips the range check rather than the parity check.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "@" +
                 std::to_string(c.fps));
    try {
      CheckVideoFrameSize(c.width, c.height);
      CheckVideoFrameRate(c.fps);
      EXPECT_EQ(c.phrase, nullptr);
    } catch (const SaveError& e) {
      // ASSERT leaves the whole test, so an unexpected refusal also stops the remaining cases.
      ASSERT_NE(c.phrase, nullptr) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << e.what();
    }
  }
}

TEST(VideoWriter, WritesH264AndVp9ThatFfmpegReadsBack) {
  test::TempDir dir;
  struct Case {
    const char* name;
    VideoFormat format;
    const char* codec;
  } cases[] = {{"bar.mp4", VideoFormat::Mp4, "h264"}, {"bar.webm", VideoFormat::WebM, "vp9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    VideoWriter writer({path, c.format, 96, 64, 10});
    for (int i = 0; i < 15; ++i) writer.WriteFrame(barFrame(96, 64, i));
    EXPECT_EQ(writer.FramesWritten(), 15);
    // The movie appears at its path only on Finish; the directory listing at the end shows that no
    // side file is left from the writing.
    EXPECT_FALSE(std::filesystem::exists(path)) << "written only when finished";
    writer.Finish();
    const VideoFileFacts facts = ReadVideoFileFacts(path);
    EXPECT_EQ(facts.codec, c.codec);
    EXPECT_EQ(facts.pixelFormat, "yuv420p");
    EXPECT_EQ(facts.width, 96);
    EXPECT_EQ(facts.height, 64);
    EXPECT_EQ(facts.frames, 15);
    EXPECT_NEAR(facts.fps, 10, 0.01);
    // 15 frames at 10 fps make 1.5 s; the tolerance allows about one frame of difference in the
    // reported length.
    EXPECT_NEAR(facts.seconds, 1.5, 0.11);
    // Full colour: frame 0's red bar at x 0..3 on black comes back red.
    ASSERT_EQ(facts.firstFrame.width, 96);
    ASSERT_EQ(facts.firstFrame.height, 64);
    // x 1 and 2 lie inside frame 0's bar and x 50 on the black ground; the loose thresholds allow
    // for coding error in the colours.
    for (int x : {1, 2, 50}) {
      const uint32_t p = facts.firstFrame.at(x, 32);
      // Pixels are 0x00BBGGRR, so red is the low byte.
      const int r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
      if (x < 4) {
        EXPECT_GT(r, 200) << x;
      } else {
        EXPECT_LT(r, 30) << x;
      }
      EXPECT_LT(g, 40) << x;
      EXPECT_LT(b, 40) << x;
    }
  }
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"bar.mp4", "bar.webm"}));
}

TEST(VideoWriter, AFailedOrUnfinishedWriteLeavesTheOldFile) {
  test::TempDir dir;
  test::WriteFile(dir.file("old.mp4"), "old");
  test::WriteFile(dir.file("afile"), "x");
  // No folder, a file in place of the folder: refused before any frame.
  for (const std::string& path : {dir.file("missing/a.mp4"), dir.file("afile/a.mp4")}) {
    SCOPED_TRACE(path);
    try {
      // The constructor itself throws for a missing folder or for a file standing where the folder
      // should be, before any frame is given.
      VideoWriter writer({path, VideoFormat::Mp4, 64, 48, 25});
      // ADD_FAILURE does not leave the test, so the existence check below still runs.
      ADD_FAILURE() << "no error";
    } catch (const SaveError& e) {
      EXPECT_NE(std::string(e.what()).find("Cannot write " + path), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  {
    // Stopped part way (a cancelled export): nothing written.
    VideoWriter writer({dir.file("old.mp4"), VideoFormat::Mp4, 64, 48, 25});
    // The writer is destroyed without Finish, which must drop its frames and leave old.mp4 as it
    // was.
    writer.WriteFrame(barFrame(64, 48, 0));
  }
  {
    // A frame of the wrong size.
    VideoWriter writer({dir.file("old.mp4"), VideoFormat::WebM, 64, 48, 25});
    // The frame is 64 x 50 against a 64 x 48 writer.
    EXPECT_THROW(writer.WriteFrame(barFrame(64, 50, 0)), SaveError);
  }
  // Width 63 is odd, so the constructor refuses it under the same rule the size check enforces.
  EXPECT_THROW(VideoWriter({dir.file("old.mp4"), VideoFormat::Mp4, 63, 48, 25}), SaveError);
  EXPECT_EQ(test::ReadFile(dir.file("old.mp4")), "old");
  // Neither the refused writers nor the abandoned ones left any file behind.
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"afile", "old.mp4"}));
}

TEST(VideoWriter, ReadingAFileThatIsNoMovieThrows) {
  test::TempDir dir;
  test::WriteFile(dir.file("no.mp4"), "not a movie");
  // Content that is not a movie and a path with no file both fail as std::runtime_error.
  EXPECT_THROW(ReadVideoFileFacts(dir.file("no.mp4")), std::runtime_error);
  EXPECT_THROW(ReadVideoFileFacts(dir.file("absent.mp4")), std::runtime_error);
}

}  // namespace
}  // namespace nmv
