// GIF files: their layout, what independent decoders read from them, and files that stop part
// way.
#include "output/gif_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/output/picture_samples.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

using test::Rgb;

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& v, std::size_t from, std::size_t n) {
  return {v.begin() + from, v.begin() + from + n};
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// What a decoder must show for a picture: its own colours when it has at most 256 of them,
// else the colour of the entry each pixel was given.
Image ExpectedPixels(const Image& image) {
  std::vector<uint8_t> indices;
  const GifPalette palette = ReduceGifColours(image, indices);
  Image expected(image.width, image.height, 0);
  for (std::size_t k = 0; k < indices.size(); ++k) expected.pixels[k] = palette.colours[indices[k]];
  return expected;
}

// lastCode[n]: the last code assigned after coding the first n indices, as the encoder's
// dictionary grows.
std::vector<int> LastCodeTrace(const std::vector<uint8_t>& indices) {
  std::vector<int> trace(indices.size() + 1, 257);
  std::map<std::pair<int, int>, int> dictionary;
  int lastCode = 257, maxCode = 511, width = 9;
  int prefix = indices[0];
  for (std::size_t k = 1; k < indices.size(); ++k) {
    trace[k] = lastCode;
    const auto found = dictionary.find({prefix, indices[k]});
    if (found != dictionary.end()) {
      prefix = found->second;
      continue;
    }
    dictionary[{prefix, indices[k]}] = ++lastCode;
    if (lastCode == maxCode && width == 12) {
      dictionary.clear();
      lastCode = 257, width = 9, maxCode = 511;
    }
    if (lastCode > maxCode) maxCode = (1 << ++width) - 1;
    prefix = indices[k];
  }
  trace[indices.size()] = lastCode;
  return trace;
}

TEST(GifWriter, WritesTheFileLayoutOfOnePicture) {
  test::TempDir dir;
  Image image(3, 2, Rgb(1, 2, 3));
  image.at(2, 1) = Rgb(200, 100, 50);
  std::vector<std::string> captions;
  SaveGif(dir.file("p.gif"), image, 20, [&](const std::string& t) { captions.push_back(t); });
  const std::vector<uint8_t> file = Bytes(test::ReadFile(dir.file("p.gif")));

  const std::vector<uint8_t> head = {
      'G',  'I',  'F',  '8',  '9',  'a',                                           // header
      3,    0,    2,    0,    0x70, 0,   0,                                        // screen
      0x21, 0xFF, 0x0B, 'N',  'E',  'T', 'S', 'C', 'A', 'P',  'E', '2', '.', '0',  // looping
      0x03, 0x01, 0xFF, 0xFF, 0x00,                                                //
      0x21, 0xF9, 0x04, 0x00, 20,   0,   0,   0,                                   // control
      0x2C, 0,    0,    0,    0,    3,   0,   2,   0,   0x87,                      // descriptor
  };
  ASSERT_GT(file.size(), head.size() + 768);
  EXPECT_EQ(Slice(file, 0, head.size()), head);
  std::vector<uint8_t> table(768, 0);
  table[0] = 1, table[1] = 2, table[2] = 3, table[3] = 200, table[4] = 100, table[5] = 50;
  EXPECT_EQ(Slice(file, head.size(), 768), table);
  std::vector<uint8_t> data;
  AppendGifImageData(std::vector<uint8_t>{0, 0, 0, 0, 0, 1}, data);
  EXPECT_EQ(Slice(file, head.size() + 768, data.size()), data);
  EXPECT_EQ(file.size(), head.size() + 768 + data.size() + 1);
  EXPECT_EQ(file.back(), 0x3B);
  EXPECT_EQ(captions.back(), "Encoding 100%");
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"p.gif"});
}

TEST(GifWriter, WritesHeaderOnceAndTheTrailerAfterTheLastFrame) {
  test::TempDir dir;
  const std::string path = dir.file("a.gif");
  GifWriter writer(path, 3);
  const std::vector<int> delays = {5, 300, 65535};
  std::vector<uint8_t> expected = Bytes("GIF89a");
  expected.insert(expected.end(), {4, 0, 1, 0, 0x70, 0, 0, 0x21, 0xFF, 0x0B});
  const std::vector<uint8_t> netscape = Bytes("NETSCAPE2.0");
  expected.insert(expected.end(), netscape.begin(), netscape.end());
  expected.insert(expected.end(), {3, 1, 0xFF, 0xFF, 0});
  for (int f = 0; f < 3; ++f) {
    const Image image(4, 1, Rgb(f, 0, 0));
    writer.WriteFrame(image, delays[f]);
    EXPECT_EQ(std::filesystem::exists(path), f == 2) << "after frame " << f + 1;
    expected.insert(expected.end(), {0x21, 0xF9, 4, 0, static_cast<uint8_t>(delays[f] & 0xFF),
                                     static_cast<uint8_t>(delays[f] >> 8), 0, 0});
    expected.insert(expected.end(), {0x2C, 0, 0, 0, 0, 4, 0, 1, 0, 0x87});
    std::vector<uint8_t> table(768, 0);
    table[0] = static_cast<uint8_t>(f);
    expected.insert(expected.end(), table.begin(), table.end());
    AppendGifImageData(std::vector<uint8_t>(4, 0), expected);
  }
  expected.push_back(0x3B);
  EXPECT_TRUE(writer.complete());
  EXPECT_EQ(Bytes(test::ReadFile(path)), expected);
  EXPECT_THROW(writer.WriteFrame(Image(4, 1), 20), SaveError);
  EXPECT_EQ(Bytes(test::ReadFile(path)), expected);
}

struct DecoderCase {
  const char* name;
  Image image;
};

std::vector<DecoderCase> DecoderCases() {
  std::vector<DecoderCase> cases = {
      {"1x1", test::OneColour(1, 1, Rgb(7, 8, 9))},
      {"one colour", test::OneColour(33, 17, Rgb(250, 0, 125))},
      {"line art 1024x768", test::LineArt(1024, 768, 2, false)},
      {"soft line art", test::LineArt(400, 300, 6, true)},
      {"gradient", test::Gradient(300, 200)},
      {"noise", test::Noise(200, 150, 3)},
      {"seven-colour noise", test::FewColourNoise(300, 300, 7, 4)},
  };
  // Streams whose dictionary stands one code short of a wider code at the end: the end code
  // then goes out in the narrower width. The pixel count must also fill a whole picture.
  const Image row = test::FewColourNoise(6000, 1, 16, 11);
  std::vector<uint8_t> indices;
  ReduceGifColours(row, indices);
  const std::vector<int> lastCode = LastCodeTrace(indices);
  for (const int target : {511, 1023, 2047}) {
    int width = 0;
    std::size_t n = 2;
    for (; n < indices.size() && width == 0; ++n) {
      if (lastCode[n] != target) continue;
      for (int w = 1024; w >= 1 && width == 0; --w) {
        if (n % w == 0 && n / w <= 768) width = w;
      }
    }
    --n;
    EXPECT_GT(width, 0) << "no picture ends with last code " << target;
    Image image(width, static_cast<int>(n) / width);
    std::copy(row.pixels.begin(), row.pixels.begin() + n, image.pixels.begin());
    cases.push_back({"ends one code short of a wider code", image});
  }
  return cases;
}

TEST(GifWriter, GiflibDecodesThePixelsDelayAndLoopCount) {
  if (!test::HaveCommand("gifbuild")) GTEST_SKIP() << "giflib-tools (gifbuild) is not installed";
  test::TempDir dir;
  for (const DecoderCase& c : DecoderCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("d.gif");
    SaveGif(path, c.image, 20);
    std::string error;
    const auto gif = test::DecodeWithGiflib(path, &error);
    ASSERT_TRUE(gif) << error;
    EXPECT_EQ(gif->width, c.image.width);
    EXPECT_EQ(gif->height, c.image.height);
    EXPECT_EQ(gif->loop, 65535);
    EXPECT_EQ(gif->delays, std::vector<int>{20});
    ASSERT_EQ(gif->frames.size(), 1u);
    EXPECT_TRUE(gif->frames[0].pixels == ExpectedPixels(c.image).pixels);
  }
}

TEST(GifWriter, ImageMagickDecodesThePixelsAndDelay) {
  if (!test::HaveCommand("identify") || !test::HaveCommand("convert")) {
    GTEST_SKIP() << "ImageMagick (identify, convert) is not installed";
  }
  test::TempDir dir;
  for (const DecoderCase& c : DecoderCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("d.gif");
    SaveGif(path, c.image, 20);
    std::string error;
    const auto gif = test::DecodeWithImageMagick(path, &error);
    ASSERT_TRUE(gif) << error;
    EXPECT_EQ(gif->delays, std::vector<int>{20});
    ASSERT_EQ(gif->frames.size(), 1u);
    EXPECT_TRUE(gif->frames[0].pixels == ExpectedPixels(c.image).pixels);
  }
}

// A previous file of the name stays as it was and nothing else is left in the folder.
void ExpectUntouched(const test::TempDir& dir, const std::string& name) {
  EXPECT_EQ(test::ReadFile(dir.file(name)), "previous");
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{name});
}

void ExpectSaveError(const std::function<void()>& save, const std::string& phrase) {
  try {
    save();
    ADD_FAILURE() << "no error; expected \"" << phrase << "\"";
  } catch (const SaveError& e) {
    EXPECT_NE(std::string(e.what()).find(phrase), std::string::npos) << e.what();
  }
}

TEST(GifWriter, RefusedPicturesLeaveNoFile) {
  test::TempDir dir;
  const std::string path = dir.file("out.gif");
  ExpectSaveError([&] { SaveGif(path, Image(1025, 600), 20); },
                  "Window width must be reduced to 1024!");
  EXPECT_FALSE(std::filesystem::exists(path));
  test::WriteFile(path, "previous");
  ExpectSaveError([&] { SaveGif(path, Image(1024, 769), 20); },
                  "Form height must be reduced to 768!");
  ExpectUntouched(dir, "out.gif");
}

TEST(GifWriter, AFrameThatFailsRemovesWhatWasWritten) {
  struct Case {
    const char* name;
    std::function<void(GifWriter&)> secondFrame;
    const char* message;
  } cases[] = {
      {"bad delay", [](GifWriter& w) { w.WriteFrame(Image(8, 8), 65536); },
       "Delay (1/100 s) must be an integer from 0 to 65535, found 65536"},
      {"negative delay", [](GifWriter& w) { w.WriteFrame(Image(8, 8), -1); }, "found -1"},
      {"too wide", [](GifWriter& w) { w.WriteFrame(Image(1025, 8), 20); },
       "Window width must be reduced to 1024!"},
      {"other size", [](GifWriter& w) { w.WriteFrame(Image(9, 8), 20); },
       "is 9 x 8 pixels, the first frame 8 x 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string path = dir.file("anim.gif");
    test::WriteFile(path, "previous");
    GifWriter writer(path, 3);
    writer.WriteFrame(Image(8, 8, Rgb(1, 1, 1)), 20);
    EXPECT_EQ(FolderEntries(dir.path()).size(), 2u);  // the file and its temporary
    ExpectSaveError([&] { c.secondFrame(writer); }, c.message);
    ExpectUntouched(dir, "anim.gif");
    EXPECT_THROW(writer.WriteFrame(Image(8, 8), 20), SaveError);
    ExpectUntouched(dir, "anim.gif");
  }
}

TEST(GifWriter, AWriterAbandonedBeforeItsLastFrameLeavesNothing) {
  test::TempDir dir;
  test::WriteFile(dir.file("a.gif"), "previous");
  {
    GifWriter writer(dir.file("a.gif"), 16);
    for (int f = 0; f < 5; ++f) writer.WriteFrame(Image(10, 10), 20);
  }
  ExpectUntouched(dir, "a.gif");
}

TEST(GifWriter, AFileThatCannotBeCreatedIsAnError) {
  test::TempDir dir;
  const std::string missing = dir.file("no/such/folder/x.gif");
  ExpectSaveError([&] { SaveGif(missing, Image(5, 5), 20); },
                  "Cannot write " + missing + ": No such file or directory");
  EXPECT_EQ(FolderEntries(dir.path()).size(), 0u);
}

// A full disk, imitated by a file size limit: the write fails part way through the frame.
TEST(GifWriter, AWriteErrorPartWayRemovesTheFile) {
  test::TempDir dir;
  const std::string path = dir.file("big.gif");
  test::WriteFile(path, "previous");
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  try {
    SaveGif(path, test::Noise(200, 200, 1), 20);
  } catch (const SaveError& e) {
    message = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(message, "Cannot write " + path + ": File too large");
  ExpectUntouched(dir, "big.gif");
}

}  // namespace
}  // namespace nmv
