// Sample pictures for the encoder tests and the independent GIF decoders they are checked with.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "render/image.h"
#include "tests/test_support.h"

namespace nmv::test {

// Deterministic pseudo-random numbers (64-bit LCG, upper bits).
class Lcg {
 public:
  explicit Lcg(uint64_t seed) : state_(seed * 2862933555777941757ULL + 3037000493ULL) {}
  uint32_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state_ >> 32);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint64_t state_;
};

inline uint32_t Rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) |
         (static_cast<uint32_t>(b) << 16);
}

inline Image OneColour(int width, int height, uint32_t colour) {
  return Image(width, height, colour);
}

// Every pixel a random 24-bit colour: more than 256 colours, no runs.
inline Image Noise(int width, int height, uint64_t seed) {
  Image image(width, height);
  Lcg random(seed);
  for (uint32_t& p : image.pixels) p = random.Next() & 0x00FFFFFF;
  return image;
}

// Every pixel one of `colours` random colours: short LZW strings, many dictionary resets.
inline Image FewColourNoise(int width, int height, int colours, uint64_t seed) {
  Lcg random(seed);
  std::vector<uint32_t> table(colours);
  for (uint32_t& c : table) c = random.Next() & 0x00FFFFFF;
  Image image(width, height);
  for (uint32_t& p : image.pixels) p = table[random.Below(colours)];
  return image;
}

// A smooth colour ramp: thousands of colours in long similar runs.
inline Image Gradient(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.at(x, y) = Rgb(x * 255 / width, y * 255 / height, (x + y) * 127 / (width + height));
    }
  }
  return image;
}

// `count` distinct colours, one per pixel in row order, `width` to a row.
inline Image DistinctColours(int count, int width) {
  Image image(width, (count + width - 1) / width, 0x00FFFFFF);
  for (int i = 0; i < count; ++i) image.pixels[i] = Rgb(i % 256, 255 - (i / 7) % 256, i / 256);
  return image;
}

// A molecule-like drawing: black background, white bonds, coloured atoms, filled label boxes.
// With `softEdges` the lines get grey shades beside them as an antialiased drawing would, which
// makes more than 256 colours.
inline Image LineArt(int width, int height, uint64_t seed, bool softEdges) {
  Image image(width, height, 0);
  Lcg random(seed);
  auto plot = [&](int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < width && y < height) image.at(x, y) = c;
  };
  const int atoms = 40;
  std::vector<int> ax(atoms), ay(atoms);
  for (int i = 0; i < atoms; ++i) {
    ax[i] = random.Below(width);
    ay[i] = random.Below(height);
  }
  for (int i = 1; i < atoms; ++i) {
    const int j = random.Below(i);
    const int x0 = ax[i], y0 = ay[i], x1 = ax[j], y1 = ay[j];
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    const int shade = 40 + random.Below(200);
    for (int s = 0; s <= steps; ++s) {
      const int x = steps ? x0 + (x1 - x0) * s / steps : x0;
      const int y = steps ? y0 + (y1 - y0) * s / steps : y0;
      if (softEdges) {
        const int g = (shade + s) % 256;
        plot(x + 1, y, Rgb(g, g, (g + i) % 256));
        plot(x, y + 1, Rgb(g / 2, g / 2, g / 2 + i));
      }
      plot(x, y, 0x00FFFFFF);
    }
  }
  const uint32_t atomColours[] = {0x000000FF, 0x00008000, 0x00FF0000, 0x0000FFFF, 0x00C0C0C0};
  for (int i = 0; i < atoms; ++i) {
    const uint32_t c = atomColours[i % 5];
    for (int dy = -4; dy <= 4; ++dy) {
      for (int dx = -4; dx <= 4; ++dx) {
        if (dx * dx + dy * dy <= 16) plot(ax[i] + dx, ay[i] + dy, c);
      }
    }
    for (int dy = 0; dy < 8; ++dy) {
      for (int dx = 0; dx < 12; ++dx) {
        if ((dx + dy * 3 + i) % 5 < 2) plot(ax[i] + 6 + dx, ay[i] - 10 + dy, 0x00FFFFFF);
      }
    }
  }
  return image;
}

inline bool HaveCommand(const std::string& name) {
  return RunCommand("command -v " + name + " >/dev/null 2>&1") == 0;
}

struct DecodedGif {
  int width = 0;
  int height = 0;
  int loop = -1;  // NETSCAPE2.0 loop count, -1 when the decoder does not say
  std::vector<int> delays;
  std::vector<Image> frames;  // 0x00BBGGRR
};

// giflib (giflib-tools' `gifbuild -d`, which decodes every frame into its index map); nothing
// when it fails, with its output in *error.
inline std::optional<DecodedGif> DecodeWithGiflib(const std::string& path, std::string* error) {
  std::string text;
  if (RunCommand("gifbuild -d '" + path + "' 2>&1", &text) != 0) {
    *error = text;
    return std::nullopt;
  }
  DecodedGif gif;
  std::istringstream in(text);
  std::string line;
  std::vector<uint32_t> map;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string a, b;
    words >> a >> b;
    if (a == "screen" && b == "width") words >> gif.width;
    if (a == "screen" && b == "height") words >> gif.height;
    if (a == "netscape" && b == "loop") words >> gif.loop;
    if (a == "delay") gif.delays.push_back(std::stoi(b));
    if (a == "image" && b == "map") map.clear();
    if (a == "rgb") {
      int g, bl;
      words >> g >> bl;
      map.push_back(Rgb(std::stoi(b), g, bl));
    }
    if (a == "image" && b == "bits") {
      int w = 0, h = 0;
      std::string by;
      words >> w >> by >> h;
      Image frame(w, h, 0);
      for (int y = 0; y < h && std::getline(in, line); ++y) {
        for (int x = 0; x < w && 2 * x + 1 < static_cast<int>(line.size()); ++x) {
          const std::size_t index = std::stoul(line.substr(2 * x, 2), nullptr, 16);
          frame.at(x, y) = index < map.size() ? map[index] : 0xFF000000u;
        }
      }
      gif.frames.push_back(std::move(frame));
    }
  }
  return gif;
}

inline std::optional<Image> RgbBytesToImage(const std::string& bytes, int width, int height,
                                            std::size_t offset) {
  if (bytes.size() < offset + static_cast<std::size_t>(width) * height * 3) return std::nullopt;
  Image image(width, height, 0);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + offset + 3 * i;
    image.pixels[i] = Rgb(p[0], p[1], p[2]);
  }
  return image;
}

// ImageMagick (`identify`, `convert -coalesce`); loop stays -1.
inline std::optional<DecodedGif> DecodeWithImageMagick(const std::string& path,
                                                       std::string* error) {
  std::string text;
  if (RunCommand("identify -format '%T %w %h\\n' '" + path + "' 2>&1", &text) != 0) {
    *error = text;
    return std::nullopt;
  }
  DecodedGif gif;
  std::istringstream in(text);
  int delay, w, h;
  while (in >> delay >> w >> h) {
    gif.delays.push_back(delay);
    gif.width = w;
    gif.height = h;
  }
  std::string bytes;
  if (RunCommand("convert '" + path + "' -coalesce -depth 8 rgb:- 2>/dev/null", &bytes) != 0) {
    *error = "convert failed";
    return std::nullopt;
  }
  const std::size_t frameBytes = static_cast<std::size_t>(gif.width) * gif.height * 3;
  for (std::size_t k = 0; k < gif.delays.size(); ++k) {
    auto frame = RgbBytesToImage(bytes, gif.width, gif.height, k * frameBytes);
    if (!frame) {
      *error = "convert gave " + std::to_string(bytes.size()) + " bytes";
      return std::nullopt;
    }
    gif.frames.push_back(std::move(*frame));
  }
  return gif;
}

// Any picture file ImageMagick reads (BMP, JPEG), as 0x00BBGGRR pixels.
inline std::optional<Image> ReadWithImageMagick(const std::string& path, std::string* error) {
  std::string text;
  if (RunCommand("identify -format '%w %h' '" + path + "' 2>&1", &text) != 0) {
    *error = text;
    return std::nullopt;
  }
  int w = 0, h = 0;
  std::istringstream(text) >> w >> h;
  std::string bytes;
  if (RunCommand("convert '" + path + "' -depth 8 rgb:- 2>/dev/null", &bytes) != 0) {
    *error = "convert failed";
    return std::nullopt;
  }
  auto image = RgbBytesToImage(bytes, w, h, 0);
  if (!image) *error = "convert gave " + std::to_string(bytes.size()) + " bytes";
  return image;
}

}  // namespace nmv::test
