// The size a picture is saved at as a GIF: the plot window's size, or the largest size with the
// same shape that the GIF encoder takes when the window is larger.
#pragma once

#include <string>

namespace nmv {

struct GifPictureSize {
  int width = 0;  // pixels
  int height = 0;
  bool reduced = false;  // smaller than the window asked for
};

// The window's width x height when it fits within kGifMaxWidth x kGifMaxHeight, else the
// largest size within them with the window's aspect ratio (each side at least 1 pixel). The
// picture is then drawn again at that size, so it is the same picture, fitted, not a crop.
GifPictureSize FitGifPicture(int width, int height);

// The plot window's caption after a picture was saved at a reduced size: "; saved at WxH (the
// GIF limit)" goes before the "; press <m>" hint, which stays; a caption without the hint gets
// the text at its end.
std::string GifLimitCaption(const std::string& caption, int width, int height);

}  // namespace nmv
