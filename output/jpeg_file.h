// "Save JPG": the picture as a baseline JPEG file through libjpeg.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/image.h"

namespace nmv {

inline constexpr int kJpegQuality = 90;

// The whole JFIF file: baseline (not progressive), three colour components, quality 90, the
// accurate integer DCT, full size, libjpeg's default chroma subsampling. Throws SaveError for an
// empty picture and with libjpeg's message when it fails.
std::vector<uint8_t> EncodeJpeg(const Image& image);

// Writes EncodeJpeg(image) to `path` (replacing it only when the whole file is written).
// Throws SaveError.
void SaveJpeg(const std::string& path, const Image& image);

}  // namespace nmv
