// A plain picture in memory: width x height pixels, 0x00BBGGRR each, rows top to bottom.
#pragma once

#include <cstdint>
#include <vector>

namespace nmv {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // row-major, pixels[y * width + x]

  Image() = default;
  Image(int w, int h, uint32_t fill = 0x00FFFFFF)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace nmv
