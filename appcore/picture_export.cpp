// Picture files of one mode.
#include "appcore/picture_export.h"

#include <stdexcept>

#include "appcore/refresh_picture.h"
#include "model/file_extension.h"
#include "model/replacing_file.h"
#include "output/bmp_file.h"
#include "output/gif_writer.h"
#include "output/jpeg_file.h"
#include "output/plot_file.h"
#include "render/figure_typography.h"
#include "render/qpainter_surface.h"

namespace nmv {

namespace {

// Sets DrawToBitmap for the drawing of an export and clears it on every way out.
struct BitmapFlag {
  // The flag is set on construction and cleared by the destructor, so DrawToBitmap is false again
  // even when drawing or writing throws.
  explicit BitmapFlag(ViewTransform& vt) : vt_(vt) { vt_.DrawToBitmap = true; }
  ~BitmapFlag() { vt_.DrawToBitmap = false; }
  BitmapFlag(const BitmapFlag&) = delete;
  BitmapFlag& operator=(const BitmapFlag&) = delete;
  ViewTransform& vt_;
};

void needMode(bool drawn) {
  // This is checked after drawing but before any file is written, so a picture without a mode
  // leaves the file as it was.
  if (!drawn) throw std::runtime_error("No mode is chosen: nothing to save.");
}

}  // namespace

std::optional<PictureFileKind> PictureFileKindOf(const std::string& path) {
  const std::string ext = LowerCaseExtension(path);
  if (ext == ".png") return PictureFileKind::Png;
  if (ext == ".bmp") return PictureFileKind::Bmp;
  // Both .jpg and .jpeg mean JPEG; LowerCaseExtension makes every test here ignore case.
  if (ext == ".jpg" || ext == ".jpeg") return PictureFileKind::Jpeg;
  if (ext == ".gif") return PictureFileKind::Gif;
  if (ext == ".plt") return PictureFileKind::Plt;
  if (ext == ".svg") return PictureFileKind::Svg;
  if (ext == ".pdf") return PictureFileKind::Pdf;
  return std::nullopt;
}

GifPictureSize WritePictureFile(const std::string& path, PictureFileKind kind, ViewerState& state,
                                const PictureExport& request, const PictureHooks& hooks) {
  // This is checked before the flag is set, so nothing on the view changes for an empty model.
  if (state.model.AtomCount < 1) throw NothingLoadedError();
  BitmapFlag flag(state.vt);
  // Every kind but GIF reports the requested size, with reduced false.
  GifPictureSize size{request.width, request.height, false};
  switch (kind) {
    case PictureFileKind::Bmp:
    case PictureFileKind::Jpeg:
    case PictureFileKind::Gif: {
      // Only a GIF is fitted; BMP and JPEG are drawn at the size asked for.
      if (kind == PictureFileKind::Gif) size = FitGifPicture(request.width, request.height);
      Image picture;
      {
        // The bitmap lives only in this block, and its image is taken out before the surface ends;
        // the writers work from that image.
        ImageSurface bitmap(size.width, size.height);
        needMode(RefreshPicture(bitmap, PictureTarget::Bitmap, state, hooks));
        picture = bitmap.ToImage();
      }
      if (kind == PictureFileKind::Bmp)
        SaveBmp(path, picture);
      else if (kind == PictureFileKind::Jpeg)
        SaveJpeg(path, picture);
      else
        SaveGif(path, picture, request.gifDelay, request.gifStatus);
      break;
    }
    case PictureFileKind::Png: {
      // A figure for print: the same picture at the resolution asked for.
      bool drawn = false;
      const auto bytes =
          DrawPngPicture(request.width, request.height, request.dpi, [&](DrawingSurface& to) {
            FigureTextSurface surface(to);  // real minus signs in the figure's numbers
            drawn = RefreshPicture(surface, PictureTarget::Bitmap, state, hooks);
          });
      needMode(drawn);
      WriteBytesReplacing(path, bytes);
      break;
    }
    case PictureFileKind::Svg:
    case PictureFileKind::Pdf:
    case PictureFileKind::Plt: {
      // Shapes, not pixels. The plot file is made from the fit of this drawing.
      bool drawn = false;
      // For .plt the SVG drawing still runs for its effect on the state, but its bytes are not
      // written; PlotToFile writes the file from the model, view, form and flags.
      const auto bytes =
          DrawVectorPicture(kind == PictureFileKind::Pdf ? VectorFormat::Pdf : VectorFormat::Svg,
                            request.width, request.height, request.title, [&](DrawingSurface& to) {
                              FigureTextSurface surface(to);
                              drawn = RefreshPicture(surface, PictureTarget::Bitmap, state, hooks);
                            });
      needMode(drawn);
      if (kind == PictureFileKind::Plt)
        PlotToFile(path, state.model, state.vt, state.form, state.flags);
      else
        WriteBytesReplacing(path, bytes);
      break;
    }
  }
  // reduced is true only when FitGifPicture shrank a GIF.
  return size;
}

}  // namespace nmv
