// "Save BMP": the picture as a 24-bit Windows bitmap file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/image.h"

namespace nmv {

// The whole file: BITMAPFILEHEADER (14 bytes: "BM", file size, two reserved zero words, pixel
// offset 54) and BITMAPINFOHEADER (40 bytes: size 40, width, positive height, 1 plane, 24 bits,
// BI_RGB, the pixel data's size, 0 pixels per metre both ways, no colour table), then the rows
// from the bottom up, each pixel blue, green, red, each row padded with zeros to a multiple of
// 4 bytes. Throws SaveError for an empty picture or one too large for the format.
std::vector<uint8_t> EncodeBmp(const Image& image);

// Writes EncodeBmp(image) to `path` (replacing it only when the whole file is written).
// Throws SaveError.
void SaveBmp(const std::string& path, const Image& image);

}  // namespace nmv
