// `nmv render` and `nmv animate` as a user runs them, without a display.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "output/video_writer.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

const std::string kExample = test::SourceDir() + "/examples/chfclbrf.inp";

int run(const test::TempDir& dir, const std::string& command, std::string* out) {
  // No display at all: the offscreen platform must be chosen by itself.
  return test::RunCommand("cd '" + dir.path() +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY '" NMV_BINARY "' " + command +
                              " 2>&1",
                          out);
}

bool toolAvailable(const char* tool) {
  return test::RunCommand(std::string("command -v ") + tool + " >/dev/null 2>&1") == 0;
}

// The colour of the bottom-left pixel of a 24-bit BMP (stored first, rows bottom-up), 0xBBGGRR.
uint32_t bmpBottomLeft(const std::string& bytes) {
  const auto at = [&](std::size_t i) { return static_cast<uint8_t>(bytes.at(i)); };
  const std::size_t data = at(10) | at(11) << 8 | at(12) << 16;
  return static_cast<uint32_t>(at(data)) << 16 | at(data + 1) << 8 | at(data + 2);
}

TEST(RenderCommand, WritesEveryPictureFormatByItsExtension) {
  test::TempDir dir;
  struct Case {
    const char* name;
    std::string magic;
  } cases[] = {
      {"m.png", "\x89PNG"}, {"m.bmp", "BM"},    {"m.jpg", "\xFF\xD8\xFF"}, {"m.gif", "GIF89a"},
      {"m.plt", "\x1b"},    {"m.svg", "<?xml"}, {"m.pdf", "%PDF-"},
  };
  for (const Case& c : cases) {
    std::string out;
    ASSERT_EQ(run(dir, "render '" + kExample + "' --mode 4 --size 400x300 -o " + c.name, &out), 0)
        << c.name << "\n"
        << out;
    const std::string bytes = test::ReadFile(dir.file(c.name));
    EXPECT_EQ(bytes.substr(0, c.magic.size()), c.magic) << c.name;
    EXPECT_EQ(out.find("XDG_RUNTIME_DIR"), std::string::npos) << out;
  }
  // The vector pictures keep the pixel size: an SVG view box of 400 x 300, a PDF page of 300 x 225
  // points (96 pixels per inch).
  EXPECT_NE(test::ReadFile(dir.file("m.svg")).find("viewBox=\"0 0 400 300\""), std::string::npos);
  EXPECT_NE(test::ReadFile(dir.file("m.pdf")).find("/MediaBox [0 0 300"), std::string::npos);
  if (toolAvailable("identify")) {
    std::string size;
    test::RunCommand("identify -format '%w %h' '" + dir.file("m.png") + "'", &size);
    EXPECT_EQ(size, "400 300");
  }
}

TEST(RenderCommand, SettingsFileChoosesTheUserDefinedPicture) {
  test::TempDir dir;
  // The standard picture is black; "Enable user defined plotting" with a white background.
  std::string scr = "1\r\n1\r\n1\r\n0\r\n0\r\n16777215\r\n";
  for (int i = 7; i <= 28; ++i) scr += "0\r\n";
  test::WriteFile(dir.file("vimo.scr"), scr);
  test::WriteFile(dir.file("empty.scr"), "");  // every option 0: the standard picture
  std::string out;
  ASSERT_EQ(run(dir, "render '" + kExample + "' -o std.bmp --settings empty.scr", &out), 0) << out;
  ASSERT_EQ(run(dir, "render '" + kExample + "' -o user.bmp --settings vimo.scr", &out), 0) << out;
  EXPECT_EQ(bmpBottomLeft(test::ReadFile(dir.file("std.bmp"))), 0x000000u);
  EXPECT_EQ(bmpBottomLeft(test::ReadFile(dir.file("user.bmp"))), 0xFFFFFFu);
}

TEST(RenderCommand, TurnsAndModeChoiceChangeThePicture) {
  test::TempDir dir;
  std::string out;
  ASSERT_EQ(run(dir, "render '" + kExample + "' --closest 640 -o a.bmp", &out), 0) << out;
  ASSERT_EQ(run(dir, "render '" + kExample + "' --mode 4 -o b.bmp", &out), 0) << out;
  ASSERT_EQ(run(dir, "render '" + kExample + "' --mode 4 --rot 90,0,0 --stereo -o c.bmp", &out), 0)
      << out;
  EXPECT_EQ(test::ReadFile(dir.file("a.bmp")), test::ReadFile(dir.file("b.bmp")))
      << "634.78 cm-1 is mode 4";
  EXPECT_NE(test::ReadFile(dir.file("b.bmp")), test::ReadFile(dir.file("c.bmp")));
}

TEST(RenderCommand, ErrorsExitWithAMessageAndWriteNothing) {
  test::TempDir dir;
  test::WriteFile(dir.file("keep.png"), "old");
  struct Case {
    std::string args;
    int status;
    const char* phrase;
  } cases[] = {
      {"render '" + kExample + "' --mode 10 -o keep.png", 1, "mode 10 is not among the modes 1..9"},
      {"render '" + kExample + "' --zoom abc -o keep.png", 2, "--zoom needs a number"},
      {"render '" + kExample + "' -o keep.tiff", 2,
       "use .png, .bmp, .jpg, .gif, .plt, .svg or .pdf"},
      {"render '" + kExample + "' --align 1,9,3 -o keep.png", 1, "9"},
      {"render '" + kExample + "' --size 2000x900 -o keep.gif", 1,
       "Window width must be reduced to 1024"},
      {"render '" + kExample + "'", 2, "no output file"},
      {"render no-such-file -o keep.png", 1, "No such file"},
      {"animate '" + kExample + "' --delay x -o keep.gif", 2, "--delay needs an integer"},
      {"animate '" + kExample + "' -o keep.png", 2, "animations are written as .gif"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(run(dir, c.args, &out), c.status) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.phrase), std::string::npos) << c.args << "\n" << out;
  }
  EXPECT_EQ(test::ReadFile(dir.file("keep.png")), "old");
  EXPECT_TRUE(test::ReadFile(dir.file("keep.gif")).empty());
}

TEST(AnimateCommand, WritesSixteenLoopingFrames) {
  test::TempDir dir;
  std::string out;
  ASSERT_EQ(run(dir, "animate '" + kExample + "' --mode 9 --size 320x240 --delay 7 -o a.gif", &out),
            0)
      << out;
  const std::string gif = test::ReadFile(dir.file("a.gif"));
  EXPECT_EQ(gif.substr(0, 6), "GIF89a");
  EXPECT_NE(gif.find("NETSCAPE2.0"), std::string::npos);
  if (!toolAvailable("identify")) GTEST_SKIP() << "ImageMagick's identify is not installed";
  std::string frames;
  test::RunCommand("identify -format '%T %wx%h\\n' '" + dir.file("a.gif") + "'", &frames);
  int count = 0;
  for (std::size_t p = 0; (p = frames.find("7 320x240\n", p)) != std::string::npos; ++p) ++count;
  EXPECT_EQ(count, 16) << frames;
}

TEST(AnimateCommand, WritesMoviesOfSeveralPeriods) {
  test::TempDir dir;
  struct Case {
    std::string args;
    const char* file;
    const char* codec;
    int width, height, frames;
    double fps;
  } cases[] = {
      {"--mode 9 --size 320x240 --fps 10 --cycles 2 -o a.mp4", "a.mp4", "h264", 320, 240, 12, 10},
      {"--mode 9 --size 320x240 --fps 10 --cycles 2 -o a.WEBM", "a.WEBM", "vp9", 320, 240, 12, 10},
      // The defaults: 25 frames per second, 16 frames a period, 4 periods.
      {"--size 160x120 -o d.mp4", "d.mp4", "h264", 160, 120, 64, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::string out;
    ASSERT_EQ(run(dir, "animate '" + kExample + "' " + c.args, &out), 0) << out;
    // Not a terminal: no progress line.
    EXPECT_EQ(out.find('\r'), std::string::npos) << out;
    EXPECT_EQ(out.find('%'), std::string::npos) << out;
    const VideoFileFacts facts = ReadVideoFileFacts(dir.file(c.file));
    EXPECT_EQ(facts.codec, c.codec);
    EXPECT_EQ(facts.pixelFormat, "yuv420p");
    EXPECT_EQ(facts.width, c.width);
    EXPECT_EQ(facts.height, c.height);
    EXPECT_EQ(facts.frames, c.frames);
    EXPECT_NEAR(facts.fps, c.fps, 0.01);
    EXPECT_NEAR(facts.seconds, c.frames / c.fps, 0.11);
  }
}

TEST(AnimateCommand, MovieUsageErrorsAndFailedWritesLeaveTheOldFile) {
  test::TempDir dir;
  test::WriteFile(dir.file("keep.mp4"), "old");
  test::WriteFile(dir.file("keep.gif"), "old");
  struct Case {
    std::string args;
    int status;
    const char* phrase;
  } cases[] = {
      {"--size 321x240 -o keep.mp4", 2, "a movie needs an even width and height"},
      {"--size 320x241 -o keep.webm", 2, "not --size 320x241"},
      {"--fps 0 -o keep.mp4", 2, "--fps needs whole frames per second from 1 to 120, not \"0\""},
      {"--fps 121 -o keep.mp4", 2, "--fps needs whole frames per second"},
      {"--cycles x -o keep.mp4", 2, "--cycles needs a whole number of periods from 1 to 1000"},
      {"--delay 5 -o keep.mp4", 2, "--delay is for GIF; a movie takes --fps"},
      {"--fps 10 -o keep.gif", 2, "--fps and --cycles are for movies"},
      {"--mode 10 -o keep.mp4", 1, "mode 10 is not among the modes 1..9"},
      {"-o missing/keep.mp4", 1, "Cannot write missing/keep.mp4: No such file or directory"},
      {"-o keep.gif/a.webm", 1, "Cannot write keep.gif/a.webm"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(run(dir, "animate '" + kExample + "' " + c.args, &out), c.status) << c.args << "\n"
                                                                                << out;
    EXPECT_NE(out.find(c.phrase), std::string::npos) << c.args << "\n" << out;
  }
  EXPECT_EQ(test::ReadFile(dir.file("keep.mp4")), "old");
  EXPECT_EQ(test::ReadFile(dir.file("keep.gif")), "old");
  EXPECT_FALSE(std::filesystem::exists(dir.file("keep.webm")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

}  // namespace
}  // namespace nmv
