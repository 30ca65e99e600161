// A mode picture written to a file, for the viewer's Save BMP, JPG and GIF and `nmv render`
// alike: the writer chosen by the extension, the GIF size rule, and pixels only where the file
// holds pixels.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "appcore/gif_picture_size.h"
#include "appcore/viewer_state.h"
#include "render/mode_picture.h"

namespace nmv {

enum class PictureFileKind { Png, Bmp, Jpeg, Gif, Plt, Svg, Pdf };

// The kind of picture file a name asks for by its extension, in any case: .png, .bmp, .jpg or
// .jpeg, .gif, .plt (HP-GL/2), .svg, .pdf; nothing for another.
std::optional<PictureFileKind> PictureFileKindOf(const std::string& path);

struct PictureExport {
  int width = 800;  // the picture in pixels (SVG, PDF and PNG: a page at 96 per inch)
  int height = 600;
  double dpi = 300;                                   // a PNG's resolution (see DrawPngPicture)
  int gifDelay = 20;                                  // a GIF's delay in 1/100 s
  std::function<void(const std::string&)> gifStatus;  // the GIF encoder's progress texts
  std::string title;                                  // an SVG's or PDF's title
};

// Draws the mode as RefreshPicture does (the mode chosen from the form, the fields read) and
// writes it as `kind`. A GIF larger than the encoder takes is drawn again at FitGifPicture's
// size, the same picture fitted, not refused. SVG and PDF are drawn as shapes, PNG at its own
// resolution and HP-GL/2 from the picture's fit: none of them holds a raster of width x height.
// Returns the size the pixels were written at (`reduced` for a fitted GIF). Throws
// NothingLoadedError, std::runtime_error when no mode is chosen, and what drawing and the
// writers throw (the file is then left as it was).
GifPictureSize WritePictureFile(const std::string& path, PictureFileKind kind, ViewerState& state,
                                const PictureExport& request, const PictureHooks& hooks = {});

}  // namespace nmv
