// `nmv render` and `nmv animate` as a user runs them, without a display.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "output/video_writer.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

// Every command below reads this example, which has nine modes: asking for mode 10 is expected to
// fail with "mode 10 is not among the modes 1..9".
const std::string kExample = test::SourceDir() + "/examples/chfclbrf.inp";

// Runs nmv with the folder of `dir` as its first argument, so the relative `-o` names below are
// read back with `dir.file`; returns the exit status.
int run(const test::TempDir& dir, const std::string& command, std::string* out) {
  // No display at all: the offscreen platform must be chosen by itself.
  return test::RunNmv(dir.path(), command, out);
}

// `command -v` exits 0 only when the shell finds the tool; its output is thrown away, so only the
// status counts.
bool toolAvailable(const char* tool) {
  return test::RunCommand(std::string("command -v ") + tool + " >/dev/null 2>&1") == 0;
}

// The colour of the bottom-left pixel of a 24-bit BMP (stored first, rows bottom-up), 0xBBGGRR.
uint32_t bmpBottomLeft(const std::string& bytes) {
  // `bytes.at` throws std::out_of_range on a file too short for the header instead of reading past
  // its end.
  const auto at = [&](std::size_t i) { return static_cast<uint8_t>(bytes.at(i)); };
  // Offset 10 of the BMP header holds the offset of the pixel data, little-endian; only its low
  // three bytes are read, e.g. 36 00 00 gives 54.
  const std::size_t data = at(10) | at(11) << 8 | at(12) << 16;
  // BMP keeps each pixel as blue, green, red, so the first byte goes highest: black gives 0x000000
  // and white 0xFFFFFF.
  return static_cast<uint32_t>(at(data)) << 16 | at(data + 1) << 8 | at(data + 2);
}

// Each extension must give a file that starts with that format's signature; "\x1b" is the escape
// byte that opens a PLT file.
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
    // A run with no display must print nothing about XDG_RUNTIME_DIR.
    EXPECT_EQ(out.find("XDG_RUNTIME_DIR"), std::string::npos) << out;
  }
  // The vector pictures keep the pixel size: an SVG view box of 400 x 300, a PDF page of 300 x 225
  // points (96 pixels per inch).
  EXPECT_NE(test::ReadFile(dir.file("m.svg")).find("viewBox=\"0 0 400 300\""), std::string::npos);
  // 400 x 300 pixels at 96 per inch are 400 * 72 / 96 = 300 by 225 points; only the width is
  // matched here.
  EXPECT_NE(test::ReadFile(dir.file("m.pdf")).find("/MediaBox [0 0 300"), std::string::npos);
  // /FontFile2 is the PDF key for an embedded TrueType font program.
  EXPECT_NE(test::ReadFile(dir.file("m.pdf")).find("/FontFile2"), std::string::npos);  // embedded
  // The PNG is a figure for print: the 400 x 300 picture at 300 dots per inch unless --dpi says
  // otherwise, with real minus signs in its numbers like the SVG and the PDF.
  const struct {
    const char* dpi;
    uint32_t width, height, perMetre;
  } pngs[] = {{"", 1250, 938, 11811}, {"--dpi 96 ", 400, 300, 3780}};
  for (const auto& c : pngs) {
    std::string out;
    ASSERT_EQ(
        run(dir, "render '" + kExample + "' --mode 4 --size 400x300 " + c.dpi + "-o d.png", &out),
        0)
        << out;
    const std::string png = test::ReadFile(dir.file("d.png"));
    // PNG stores its numbers as big-endian 32-bit values, read here byte by byte.
    auto number = [&](std::size_t at) {
      uint32_t v = 0;
      for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(png.at(at + i));
      return v;
    };
    // After the 8-byte signature and the 4-byte chunk length, the first chunk's type sits at 12;
    // IHDR's width follows at 16 and its height at 20.
    ASSERT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(number(16), c.width) << c.dpi;
    EXPECT_EQ(number(20), c.height) << c.dpi;
    const auto phys = png.find("pHYs");
    ASSERT_NE(phys, std::string::npos);
    // The first four bytes after the "pHYs" type are the pixels per unit along X.
    EXPECT_EQ(number(phys + 4), c.perMetre) << c.dpi;
  }
  std::string out;
  // A resolution of 0 is a usage error, exit status 2.
  EXPECT_EQ(run(dir, "render '" + kExample + "' --mode 4 --dpi 0 -o d.png", &out), 2);
  EXPECT_NE(out.find("--dpi needs the PNG's resolution"), std::string::npos) << out;
}

TEST(RenderCommand, FigureNumbersGetRealMinusSignsAndTheProgramsTextsStay) {
  test::TempDir dir;
  std::string out;
  ASSERT_EQ(run(dir, "render '" + kExample + "' --mode 2 -o m.svg", &out), 0) << out;
  const std::string svg = test::ReadFile(dir.file("m.svg"));
  // Mode 2 has a negative rotatory strength: U+2212 before the number, "1E-8 D^2" as it is.
  EXPECT_NE(svg.find(">R =   \u22120.15258 1E-8 D^2<"), std::string::npos) << svg;
  EXPECT_NE(svg.find(" D^2<"), std::string::npos);
  // No ASCII hyphen-minus may be left in front of the strength.
  EXPECT_EQ(svg.find(">R =   -"), std::string::npos);
}

TEST(RenderCommand, SettingsFileChoosesTheUserDefinedPicture) {
  test::TempDir dir;
  // The standard picture is black; "Enable user defined plotting" with a white background.
  std::string scr = "1\r\n1\r\n1\r\n0\r\n0\r\n16777215\r\n";
  // Zeros for values 7 through 28, so the file holds 28 lines in all.
  for (int i = 7; i <= 28; ++i) scr += "0\r\n";
  test::WriteFile(dir.file("vimo.scr"), scr);
  test::WriteFile(dir.file("empty.scr"), "");  // every option 0: the standard picture
  std::string out;
  ASSERT_EQ(run(dir, "render '" + kExample + "' -o std.bmp --settings empty.scr", &out), 0) << out;
  ASSERT_EQ(run(dir, "render '" + kExample + "' -o user.bmp --settings vimo.scr", &out), 0) << out;
  // The bottom-left corner shows the background: black in the standard picture, white in the
  // user-defined one.
  EXPECT_EQ(bmpBottomLeft(test::ReadFile(dir.file("std.bmp"))), 0x000000u);
  EXPECT_EQ(bmpBottomLeft(test::ReadFile(dir.file("user.bmp"))), 0xFFFFFFu);
}

TEST(RenderCommand, BandCharacterFlagWritesItUnderThePicture) {
  test::TempDir dir;
  test::WriteFile(dir.file("empty.scr"), "");  // the standard picture, switch off
  std::string out;
  ASSERT_EQ(
      run(dir,
          "render '" + kExample + "' --mode 9 --settings empty.scr --band-character -o with.svg",
          &out),
      0)
      << out;
  ASSERT_EQ(
      run(dir, "render '" + kExample + "' --mode 9 --settings empty.scr -o without.svg", &out), 0)
      << out;
  // Mode 9 (2996 cm-1) of CHFClBr is its C-H stretch.
  const std::string with = test::ReadFile(dir.file("with.svg"));
  // With the flag the SVG text names the stretch and a percentage; without it, the word is absent.
  EXPECT_NE(with.find(" stretch "), std::string::npos);
  EXPECT_NE(with.find(" %"), std::string::npos);
  EXPECT_EQ(test::ReadFile(dir.file("without.svg")).find(" stretch "), std::string::npos);
}

TEST(RenderCommand, TurnsAndModeChoiceChangeThePicture) {
  test::TempDir dir;
  std::string out;
  // --closest 640 picks the mode nearest 640 cm-1, mode 4 at 634.78, so both files must match byte
  // for byte.
  ASSERT_EQ(run(dir, "render '" + kExample + "' --closest 640 -o a.bmp", &out), 0) << out;
  ASSERT_EQ(run(dir, "render '" + kExample + "' --mode 4 -o b.bmp", &out), 0) << out;
  ASSERT_EQ(run(dir, "render '" + kExample + "' --mode 4 --rot 90,0,0 --stereo -o c.bmp", &out), 0)
      << out;
  EXPECT_EQ(test::ReadFile(dir.file("a.bmp")), test::ReadFile(dir.file("b.bmp")))
      << "634.78 cm-1 is mode 4";
  // The turn about X and the stereo view must change the picture.
  EXPECT_NE(test::ReadFile(dir.file("b.bmp")), test::ReadFile(dir.file("c.bmp")));
}

TEST(RenderCommand, ErrorsExitWithAMessageAndWriteNothing) {
  test::TempDir dir;
  // A file written before the failing runs; each failure must leave it as "old".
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
      {"render '" + kExample + "'", 2, "no output file"},
      {"render no-such-file -o keep.png", 1, "No such file"},
      {"animate '" + kExample + "' --delay x -o keep.gif", 2, "--delay needs an integer"},
      {"animate '" + kExample + "' -o keep.png", 2, "animations are written as .gif"},
      // Values that cannot give a picture: a dot, a mirror, coordinates beyond the pixels.
      {"render '" + kExample + "' --zoom 0 -o keep.png", 2, "--zoom needs a number above 0"},
      {"render '" + kExample + "' --zoom -2 -o keep.png", 2, "--zoom needs a number above 0"},
      {"render '" + kExample + "' --zoom 1e300 -o keep.png", 2, "and at most 100, not \"1e300\""},
      {"render '" + kExample + "' --rot 1e300,0,0 -o keep.png", 2,
       "--rot needs three angles X,Y,Z from -3600 to 3600 degrees"},
      {"render '" + kExample + "' --displacement -1e300 -o keep.png", 2,
       "--displacement needs a number from -1000 to 1000"},
  };
  // Usage errors exit 2; a mode that does not exist, a missing input, and the --align case whose
  // message names 9 exit 1.
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(run(dir, c.args, &out), c.status) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.phrase), std::string::npos) << c.args << "\n" << out;
  }
  EXPECT_EQ(test::ReadFile(dir.file("keep.png")), "old");
  // No animate case writes keep.gif, so reading it is expected to give nothing.
  EXPECT_TRUE(test::ReadFile(dir.file("keep.gif")).empty());
}

// A GIF larger than the encoder takes is fitted, as the viewer saves its large windows: the same
// picture at the largest size of its shape, and a line says so.
TEST(RenderCommand, LargeGifsAreFittedAsTheViewerSavesThem) {
  test::TempDir dir;
  // The GIF logical screen width and height are 16-bit little-endian values at offsets 6 and 8,
  // right after "GIF89a".
  auto sizeOf = [](const std::string& gif) {
    auto le16 = [&](std::size_t at) {
      return static_cast<unsigned char>(gif[at]) | static_cast<unsigned char>(gif[at + 1]) << 8;
    };
    return std::to_string(le16(6)) + "x" + std::to_string(le16(8));
  };
  // 2000 x 900 keeps its shape at a width of 1024: 900 * 1024 / 2000 = 460.8, rounded to 461; the
  // square animation becomes 768 x 768; 640 x 480 fits and is kept.
  const std::pair<std::string, std::string> cases[] = {
      {"render '" + kExample + "' --size 2000x900 -o big.gif", "1024x461"},
      {"animate '" + kExample + "' --size 4096x4096 -o big.gif", "768x768"},
      {"render '" + kExample + "' --size 640x480 -o big.gif", "640x480"},
  };
  for (const auto& [args, size] : cases) {
    std::string out;
    ASSERT_EQ(run(dir, args, &out), 0) << args << "\n" << out;
    EXPECT_EQ(sizeOf(test::ReadFile(dir.file("big.gif"))), size) << args;
    // The "saved at ... (the GIF limit)" line must appear exactly when the size was changed.
    EXPECT_EQ(out.find("saved at " + size + " (the GIF limit)") != std::string::npos,
              size != "640x480")
        << args << "\n"
        << out;
  }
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
  // The header and the looping extension are checked first; counting frames needs ImageMagick.
  if (!toolAvailable("identify")) GTEST_SKIP() << "ImageMagick's identify is not installed";
  std::string frames;
  // %T prints each frame's delay in hundredths of a second and %wx%h its size, one line per frame.
  test::RunCommand("identify -format '%T %wx%h\\n' '" + dir.file("a.gif") + "'", &frames);
  int count = 0;
  // Each frame must show the 7 from --delay at 320 x 240; the search restarts one byte after each
  // match.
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
    // A percent sign would also betray a progress line.
    EXPECT_EQ(out.find('%'), std::string::npos) << out;
    const VideoFileFacts facts = ReadVideoFileFacts(dir.file(c.file));
    EXPECT_EQ(facts.codec, c.codec);
    EXPECT_EQ(facts.pixelFormat, "yuv420p");
    EXPECT_EQ(facts.width, c.width);
    EXPECT_EQ(facts.height, c.height);
    EXPECT_EQ(facts.frames, c.frames);
    EXPECT_NEAR(facts.fps, c.fps, 0.01);
    // The length is frames over frames per second, e.g. 12 / 10 = 1.2 s and 64 / 25 = 2.56 s,
    // within 0.11 s.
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
  // The failed runs must create neither keep.webm nor the folder "missing".
  EXPECT_FALSE(std::filesystem::exists(dir.file("keep.webm")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

}  // namespace
}  // namespace nmv
