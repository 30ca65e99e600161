// The GIF frame encoder against a plain transcription of its linear-scan algorithm.
#include "output/gif_encoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "model/replacing_file.h"
#include "tests/output/picture_samples.h"

namespace nmv {
namespace {

using test::Rgb;

// The reference: colour reduction and LZW coding written out as plainly as they are described,
// every search a linear scan. Slow on purpose; the encoder must give the same bytes.
struct ReferenceFrame {
  // Holds 256 entries of red, green and blue, so always 768 bytes, including unused entries, which
  // stay zero.
  std::vector<uint8_t> table;  // 768 bytes
  int used = 0;
  std::vector<uint8_t> indices;
  std::vector<uint8_t> data;  // the image data block
  std::vector<std::string> captions;
  int lastCodeAtEnd = 0;
  int widthAtEnd = 0;
};

// Follows the dictionary rules of GIF LZW. Code 256 clears the dictionary and 257 ends the stream.
// New entries start at 258, and codes begin 9 bits wide with 511 as the largest that fits.
struct ReferenceLzw {
  std::vector<uint8_t>* out;
  std::vector<std::string>* captions;
  std::vector<int>* trace = nullptr;  // trace[n]: last code after n pixels
  int codeWidth = 9, maxCode = 511, lastCode = 257;
  // Codes are packed least significant bit first. accumulator holds the bits not yet written and
  // bitsHeld counts them.
  int32_t accumulator = 0;
  int bitsHeld = 0;
  std::vector<uint8_t> subBlock;
  // The dictionary as two arrays: entry code is the string of entry prefixOf[code] followed by
  // byte suffixOf[code]. Codes never pass 4095, so 4096 slots suffice.
  int32_t prefixOf[4096] = {};
  uint8_t suffixOf[4096] = {};

  // GIF data sub-blocks hold at most 255 bytes, each after a length byte, so a full block is
  // written out at once.
  void PutByte(uint8_t byte) {
    subBlock.push_back(byte);
    if (subBlock.size() == 255) Flush();
  }
  void Flush() {
    out->push_back(static_cast<uint8_t>(subBlock.size()));
    out->insert(out->end(), subBlock.begin(), subBlock.end());
    subBlock.clear();
  }
  // Places the code above the bits already held and writes out each full byte. Code 256 with
  // nothing held writes 0x00 and keeps 1 bit. Code 0 then gives 10 bits and writes 0x01. Code 257
  // shifted by 2 is 1028, which writes 0x04 and keeps 4 in 3 bits.
  void Emit(int code) {
    accumulator += code << bitsHeld;
    bitsHeld += codeWidth;
    while (bitsHeld >= 8) {
      PutByte(static_cast<uint8_t>(accumulator & 0xFF));
      accumulator >>= 8;
      bitsHeld -= 8;
    }
  }

  // The first byte, 8, is the minimum code size for 256 colours. The loop starts at k = 1 with the
  // first index as prefix, so index must not be empty.
  void Encode(const std::vector<uint8_t>& index) {
    out->push_back(8);
    Emit(256);
    const int pixels = static_cast<int>(index.size());
    int prefix = index[0];
    int lastShown = -1;
    if (trace) trace->assign(pixels + 1, 257);
    for (int k = 1; k < pixels; ++k) {
      if (trace) (*trace)[k] = lastCode;
      // With 64-bit arithmetic k * 100 cannot overflow. A caption is added only when the
      // percentage rises, so there are at most 101 of them. A single pixel never enters the loop,
      // so there is no division by pixels - 1 = 0.
      const int p = static_cast<int>(static_cast<int64_t>(k) * 100 / (pixels - 1));
      if (p > lastShown) {
        captions->push_back("Encoding " + std::to_string(p) + "%");
        lastShown = p;
      }
      const int c = index[k];
      int found = 0;
      // A linear search of every assigned entry for the pair (prefix, c). When the pair is found,
      // the string extends and no code is sent.
      for (int code = 258; code <= lastCode; ++code) {
        if (prefixOf[code] == prefix && suffixOf[code] == c) {
          found = code;
          break;
        }
      }
      if (found) {
        prefix = found;
        continue;
      }
      // The new entry is added before the prefix is emitted, but the width grows only afterwards.
      // So the code sent when entry 512 is assigned still takes 9 bits, and the following codes
      // take 10.
      ++lastCode;
      prefixOf[lastCode] = prefix;
      suffixOf[lastCode] = static_cast<uint8_t>(c);
      Emit(prefix);
      // This holds only when entry 4095 has just been assigned at width 12. A clear code then goes
      // out in 12 bits and the dictionary restarts at 9 bits. The check comes first, so the width
      // never grows past 12.
      if (lastCode == maxCode && codeWidth == 12) {
        Emit(256);
        lastCode = 257;
        codeWidth = 9;
        maxCode = 511;
      }
      if (lastCode > maxCode) {
        ++codeWidth;
        maxCode = (1 << codeWidth) - 1;
      }
      prefix = c;
    }
    // The final prefix and the end code go out in the current width, so after entry 511 they take
    // 9 bits and after 512 they take 10. Then come any partial byte, the last sub-block and the
    // zero-length block terminator.
    if (trace) (*trace)[pixels] = lastCode;
    Emit(prefix);
    Emit(257);
    if (bitsHeld > 0) PutByte(static_cast<uint8_t>(accumulator & 0xFF));
    if (!subBlock.empty()) Flush();
    out->push_back(0);
  }
};

// Colour distance is the sum of the absolute channel differences.
int Distance(int r1, int g1, int b1, int r2, int g2, int b2) {
  return std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2);
}

// The first pass builds the palette in order of first appearance. An exact match only raises its
// count, and a new colour takes the next free entry while fewer than 256 are used. Once all 256
// are used, the nearest entry absorbs the colour and moves to the count-weighted integer mean. The
// strict < keeps the lowest index on ties. Red is the low byte and the top byte is ignored.
ReferenceFrame ReferenceEncode(const Image& image) {
  ReferenceFrame f;
  int red[256] = {}, green[256] = {}, blue[256] = {}, count[256] = {};
  int paletteUsed = -1;
  f.captions.push_back("checking number of different colors ...");
  for (const uint32_t pixel : image.pixels) {
    const int r = pixel & 0xFF, g = (pixel >> 8) & 0xFF, b = (pixel >> 16) & 0xFF;
    int exact = -1;
    for (int i = 0; i <= paletteUsed; ++i) {
      if (red[i] == r && green[i] == g && blue[i] == b) {
        exact = i;
        break;
      }
    }
    if (exact >= 0) {
      ++count[exact];
    } else if (paletteUsed < 255) {
      ++paletteUsed;
      red[paletteUsed] = r;
      green[paletteUsed] = g;
      blue[paletteUsed] = b;
      count[paletteUsed] = 1;
    } else {
      int nearest = 0;
      int best = Distance(red[0], green[0], blue[0], r, g, b);
      for (int i = 1; i <= 255; ++i) {
        const int d = Distance(red[i], green[i], blue[i], r, g, b);
        if (d < best) {
          best = d;
          nearest = i;
        }
      }
      const int n = count[nearest];
      red[nearest] = (red[nearest] * n + r) / (n + 1);
      green[nearest] = (green[nearest] * n + g) / (n + 1);
      blue[nearest] = (blue[nearest] * n + b) / (n + 1);
      ++count[nearest];
    }
  }
  f.used = paletteUsed + 1;
  // The caption text, including its spelling, must match the encoder's output exactly, since the
  // captions are compared.
  f.captions.push_back(std::to_string(paletteUsed + 1) + " colors; seting tabc entries");
  // The second pass maps each pixel to the nearest of all 256 entries, counting unused zero
  // entries. When no merging happened, each colour's own entry is the first at distance 0, and
  // strict < keeps it.
  for (const uint32_t pixel : image.pixels) {
    const int r = pixel & 0xFF, g = (pixel >> 8) & 0xFF, b = (pixel >> 16) & 0xFF;
    int nearest = 0;
    int best = Distance(red[0], green[0], blue[0], r, g, b);
    for (int i = 1; i <= 255; ++i) {
      const int d = Distance(red[i], green[i], blue[i], r, g, b);
      if (d < best) {
        best = d;
        nearest = i;
      }
    }
    f.indices.push_back(static_cast<uint8_t>(nearest));
  }
  for (int i = 0; i < 256; ++i) {
    f.table.push_back(static_cast<uint8_t>(red[i]));
    f.table.push_back(static_cast<uint8_t>(green[i]));
    f.table.push_back(static_cast<uint8_t>(blue[i]));
  }
  auto lzw = std::make_unique<ReferenceLzw>();
  lzw->out = &f.data;
  lzw->captions = &f.captions;
  lzw->Encode(f.indices);
  f.lastCodeAtEnd = lzw->lastCode;
  f.widthAtEnd = lzw->codeWidth;
  return f;
}

struct FastFrame {
  std::vector<uint8_t> table;
  int used = 0;
  std::vector<uint8_t> indices;
  std::vector<uint8_t> data;
  std::vector<std::string> captions;
};

// Runs the encoder under test and unpacks each packed palette colour, red from the low byte, into
// the same byte layout as the reference table.
FastFrame FastEncode(const Image& image) {
  FastFrame f;
  const GifStatus status = [&](const std::string& text) { f.captions.push_back(text); };
  const GifPalette palette = ReduceGifColours(image, f.indices, status);
  f.used = palette.used;
  for (const uint32_t c : palette.colours) {
    f.table.push_back(static_cast<uint8_t>(c & 0xFF));
    f.table.push_back(static_cast<uint8_t>((c >> 8) & 0xFF));
    f.table.push_back(static_cast<uint8_t>((c >> 16) & 0xFF));
  }
  AppendGifImageData(f.indices, f.data, status);
  return f;
}

struct Sample {
  const char* name;
  Image image;
};

// The samples cover a single pixel, exactly 256 and 257 colours, images that force merging
// (gradient, noise, soft edges), and the 1024x768 maximum. The top-byte sample sets 0xFF over
// every pixel, so a set top byte must not change palette or indices.
std::vector<Sample> Samples() {
  Image topByte = test::LineArt(90, 70, 7, true);
  for (uint32_t& p : topByte.pixels) p |= 0xFF000000u;
  return {
      {"1x1", test::OneColour(1, 1, Rgb(10, 20, 30))},
      {"one colour 7x5", test::OneColour(7, 5, Rgb(0x99, 0x66, 0x33))},
      {"line art 200x150", test::LineArt(200, 150, 1, false)},
      {"exactly 256 colours", test::DistinctColours(256, 16)},
      {"257 colours", test::DistinctColours(257, 16)},
      {"gradient 300x200", test::Gradient(300, 200)},
      {"noise 160x120", test::Noise(160, 120, 3)},
      {"seven-colour noise 300x300", test::FewColourNoise(300, 300, 7, 4)},
      {"256-colour noise 200x200", test::FewColourNoise(200, 200, 256, 5)},
      {"top byte set", topByte},
      {"line art 1024x768", test::LineArt(1024, 768, 2, false)},
      {"soft line art 1024x768", test::LineArt(1024, 768, 6, true)},
      {"noise 1024x768", test::Noise(1024, 768, 8)},
  };
}

// Palette, indices, data block and every caption must be the same bytes as the reference, for
// every sample.
TEST(GifEncoder, GivesTheBytesOfThePlainAlgorithm) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.name);
    const ReferenceFrame ref = ReferenceEncode(s.image);
    const FastFrame fast = FastEncode(s.image);
    EXPECT_EQ(fast.used, ref.used);
    EXPECT_EQ(fast.table, ref.table);
    EXPECT_EQ(fast.indices, ref.indices);
    EXPECT_EQ(fast.data, ref.data);
    EXPECT_EQ(fast.captions, ref.captions);
  }
}

// Confirms the premises the samples rely on. The soft drawing needs more than 256 colours, so some
// pixels must map to an entry that differs from their own colour.
TEST(GifEncoder, SamplesCoverBothSidesOf256Colours) {
  EXPECT_EQ(ReferenceEncode(test::LineArt(1024, 768, 2, false)).used, 7);
  EXPECT_EQ(ReferenceEncode(test::DistinctColours(256, 16)).used, 256);
  // The soft-edged drawing has more than 256 colours, so entries are merged.
  std::vector<uint8_t> indices;
  const Image soft = test::LineArt(300, 200, 6, true);
  const GifPalette palette = ReduceGifColours(soft, indices);
  EXPECT_EQ(palette.used, 256);
  int differ = 0;
  for (std::size_t k = 0; k < soft.pixels.size(); ++k) {
    differ += palette.colours[indices[k]] != soft.pixels[k];
  }
  EXPECT_GT(differ, 0);
}

// Every way the code stream can end: the code width one short of growing (last code assigned
// 511, 1023, 2047: the end code then goes out in the old width), just after growing, one code
// before a clear, and just after a clear.
TEST(GifEncoder, EndsTheCodeStreamAsThePlainAlgorithmInEveryDictionaryState) {
  // The reduced indices of 5000 random pixels form a stream long enough to reach width 12 and a
  // clear.
  std::vector<uint8_t> stream;
  ReduceGifColours(test::FewColourNoise(5000, 1, 256, 11), stream);
  // lastCode[n]: the last code assigned after n pixels (the end adds none).
  std::vector<int> lastCode;
  {
    auto lzw = std::make_unique<ReferenceLzw>();
    std::vector<uint8_t> out;
    std::vector<std::string> captions;
    lzw->out = &out;
    lzw->captions = &captions;
    lzw->trace = &lastCode;
    lzw->Encode(stream);
  }
  // 511, 1023 and 2047 come one step before the width grows, and 512, 1024 and 2048 just after.
  // 4094 comes one entry before the clear triggered by 4095. 257 comes just after a clear, and it
  // counts only from 300 pixels on, so that the 257 of the initial state is not mistaken for it.
  const std::vector<int> wanted = {511, 512, 1023, 1024, 2047, 2048, 4094, 257};
  std::vector<bool> seen(wanted.size());
  for (int n = 1; n <= static_cast<int>(stream.size()); ++n) {
    std::size_t w = 0;
    while (w < wanted.size() && (wanted[w] != lastCode[n] || (wanted[w] == 257 && n < 300))) ++w;
    // Prefixes that end in none of the wanted states are skipped, except the first three pixels,
    // which are always compared.
    if (w == wanted.size() && n > 3) continue;
    if (w < wanted.size()) seen[w] = true;
    // Encodes just the first n pixels with both encoders. The ASSERT stops at the first prefix
    // whose bytes differ.
    const std::vector<uint8_t> part(stream.begin(), stream.begin() + n);
    auto lzw = std::make_unique<ReferenceLzw>();
    std::vector<uint8_t> ref;
    std::vector<std::string> captions;
    lzw->out = &ref;
    lzw->captions = &captions;
    lzw->Encode(part);
    std::vector<uint8_t> fast;
    AppendGifImageData(part, fast);
    ASSERT_EQ(fast, ref) << n << " pixels";
  }
  // Confirms that the stream actually passed through each wanted state, so the loop above really
  // compared it.
  for (std::size_t w = 0; w < wanted.size(); ++w) {
    EXPECT_TRUE(seen[w]) << "no stream ended with last code " << wanted[w];
  }
}

// In the expected bytes, 8 is the minimum code size, 4 the sub-block length, and the final 0 the
// block terminator.
TEST(GifEncoder, OnePixelIsClearIndexEnd) {
  std::vector<uint8_t> data;
  AppendGifImageData(std::vector<uint8_t>{0}, data);
  // Codes 256, 0, 257 in 9 bits each, least significant bit first: 27 bits in 4 bytes.
  EXPECT_EQ(data, (std::vector<uint8_t>{8, 4, 0x00, 0x01, 0x04, 0x04, 0}));
}

// A single colour fills entry 0, and the other 255 entries stay zero. Both captions appear even
// when no merging happens.
TEST(GifEncoder, OneColourGivesOneEntryAndZeroIndices) {
  std::vector<std::string> captions;
  std::vector<uint8_t> indices;
  const GifPalette palette =
      ReduceGifColours(test::OneColour(7, 5, Rgb(1, 2, 3)), indices,
                       [&](const std::string& text) { captions.push_back(text); });
  EXPECT_EQ(palette.used, 1);
  EXPECT_EQ(palette.colours[0], Rgb(1, 2, 3));
  for (int i = 1; i < 256; ++i) EXPECT_EQ(palette.colours[i], 0u);
  EXPECT_EQ(indices, std::vector<uint8_t>(35, 0));
  EXPECT_EQ(captions, (std::vector<std::string>{"checking number of different colors ...",
                                                "1 colors; seting tabc entries"}));
}

// Repeated colours reuse the index of their first appearance, and four colours take entries 0 to 3
// in that order.
TEST(GifEncoder, KeepsUpTo256ColoursExactlyInOrderOfFirstAppearance) {
  Image image(4, 2, 0);
  const uint32_t colours[] = {Rgb(9, 9, 9), Rgb(0, 0, 0), Rgb(9, 9, 9),   Rgb(255, 0, 0),
                              Rgb(0, 0, 0), Rgb(1, 2, 3), Rgb(255, 0, 0), Rgb(9, 9, 9)};
  std::copy(std::begin(colours), std::end(colours), image.pixels.begin());
  std::vector<uint8_t> indices;
  const GifPalette palette = ReduceGifColours(image, indices);
  EXPECT_EQ(palette.used, 4);
  EXPECT_EQ(palette.colours[0], Rgb(9, 9, 9));
  EXPECT_EQ(palette.colours[1], Rgb(0, 0, 0));
  EXPECT_EQ(palette.colours[2], Rgb(255, 0, 0));
  EXPECT_EQ(palette.colours[3], Rgb(1, 2, 3));
  EXPECT_EQ(indices, (std::vector<uint8_t>{0, 1, 0, 2, 1, 3, 2, 0}));
}

TEST(GifEncoder, MergesTheColoursBeyond256IntoTheNearestEntry) {
  // 256 entries with even reds; then (5, 103, 100), at distance 4 from both (4, 100, 100)
  // (entry 2) and (6, 100, 100) (entry 3): the lower index takes it and moves to the integer
  // mean (4, 101, 100), which the last pixel then matches exactly.
  Image image(258, 1, 0);
  // The first 128 entries have even reds 0 to 254 and green 100, the next 128 the same reds with
  // green 150. So entry 2 is (4, 100, 100) and entry 3 is (6, 100, 100).
  for (int i = 0; i < 256; ++i) image.pixels[i] = Rgb(2 * (i % 128), 100 + 50 * (i / 128), 100);
  image.pixels[256] = Rgb(5, 103, 100);
  image.pixels[257] = Rgb(4, 101, 100);
  std::vector<uint8_t> indices;
  const GifPalette palette = ReduceGifColours(image, indices);
  EXPECT_EQ(palette.used, 256);
  EXPECT_EQ(palette.colours[2], Rgb(4, 101, 100));
  EXPECT_EQ(palette.colours[3], Rgb(6, 100, 100));
  // Pixel 2, (4, 100, 100), is at distance 1 from the moved entry 2 and at distance 2 from entry
  // 3, so it stays at index 2.
  EXPECT_EQ(indices[2], 2);
  EXPECT_EQ(indices[256], 2);
  EXPECT_EQ(indices[257], 2);
}

// With 1000 pixels, p = k * 100 / 999. k = 1 already gives 0, and every percentage up to 100
// appears once, which makes 101 captions. With 3 pixels, k = 1 gives 50 and k = 2 gives 100.
TEST(GifEncoder, ReportsEncodingProgressAtMost101Times) {
  std::vector<std::string> captions;
  std::vector<uint8_t> data;
  AppendGifImageData(std::vector<uint8_t>(1000, 0), data,
                     [&](const std::string& text) { captions.push_back(text); });
  ASSERT_EQ(captions.size(), 101u);
  EXPECT_EQ(captions.front(), "Encoding 0%");
  EXPECT_EQ(captions.back(), "Encoding 100%");
  captions.clear();
  AppendGifImageData(std::vector<uint8_t>(3, 0), data,
                     [&](const std::string& text) { captions.push_back(text); });
  EXPECT_EQ(captions, (std::vector<std::string>{"Encoding 50%", "Encoding 100%"}));
}

// Width is checked before height, so 1025 x 769 reports the width. A zero width gets its own
// message, which names both sizes.
TEST(GifEncoder, RefusesPicturesLargerThan1024x768) {
  struct Case {
    int width, height;
    const char* message;
  } cases[] = {
      {1025, 600, "Window width must be reduced to 1024!"},
      {1024, 769, "Form height must be reduced to 768!"},
      {1025, 769, "Window width must be reduced to 1024!"},
      {0, 10, "The picture is empty (0 x 10 pixels)"},
  };
  for (const Case& c : cases) {
    try {
      CheckGifFrameSize(c.width, c.height);
      ADD_FAILURE() << c.width << " x " << c.height << " accepted";
    } catch (const SaveError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  EXPECT_NO_THROW(CheckGifFrameSize(1024, 768));
  EXPECT_NO_THROW(CheckGifFrameSize(1, 1));
}

// A leading plus is accepted. A leading space, a decimal point, an empty text, a negative number
// and anything above 65535 are refused. The message quotes the text exactly as it was given.
TEST(GifEncoder, DelayTextIsAnInteger0To65535) {
  struct Case {
    const char* text;
    int delay;  // -1: refused
  } cases[] = {{"20", 20}, {"0", 0},    {"65535", 65535}, {"+7", 7},   {"65536", -1},
               {"-1", -1}, {"abc", -1}, {"", -1},         {"2.5", -1}, {" 20", -1}};
  for (const Case& c : cases) {
    if (c.delay >= 0) {
      EXPECT_EQ(ParseGifDelay(c.text), c.delay) << c.text;
      continue;
    }
    try {
      ParseGifDelay(c.text);
      ADD_FAILURE() << "\"" << c.text << "\" accepted";
    } catch (const SaveError& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("Delay (1/100 s) must be an integer from 0 to 65535, found \"") +
                    c.text + "\"");
    }
  }
}

}  // namespace
}  // namespace nmv
