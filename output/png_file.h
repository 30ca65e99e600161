// PNG export for the batch commands.
#pragma once

#include <string>

#include "render/image.h"

namespace nmv {

// Writes `image` as a PNG file (replacing `path` only when the whole file is written).
// Throws SaveError.
void SavePng(const std::string& path, const Image& image);

}  // namespace nmv
