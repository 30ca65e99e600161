// The GIF picture size and its caption.
#include "appcore/gif_picture_size.h"

#include <algorithm>
#include <cmath>

#include "output/gif_encoder.h"

namespace nmv {

GifPictureSize FitGifPicture(int width, int height) {
  if (width <= kGifMaxWidth && height <= kGifMaxHeight) return {width, height, false};
  const double scale = std::min(static_cast<double>(kGifMaxWidth) / width,
                                static_cast<double>(kGifMaxHeight) / height);
  // The limiting side lands exactly on its limit; the other is rounded, never beyond its own.
  const int w = std::clamp(static_cast<int>(std::lround(width * scale)), 1, kGifMaxWidth);
  const int h = std::clamp(static_cast<int>(std::lround(height * scale)), 1, kGifMaxHeight);
  return {w, h, true};
}

std::string GifLimitCaption(const std::string& caption, int width, int height) {
  const std::string note =
      "; saved at " + std::to_string(width) + "x" + std::to_string(height) + " (the GIF limit)";
  const std::string hint = "; press <m>";
  const std::size_t at = caption.rfind(hint);
  if (at == std::string::npos) return caption + note;
  return caption.substr(0, at) + note + caption.substr(at);
}

}  // namespace nmv
