// The drawing surface over QPainter: plot window, printer page and off-screen images.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/drawing_surface.h"
#include "render/image.h"

class QImage;
class QPaintDevice;

namespace nmv {

// Draws on any QPaintDevice (a widget, a printer, a QImage) with the pixel rules of the
// picture code: no antialiasing, 1-pixel lines leave their end point unpainted, wider pens
// have round ends, rectangles and ellipses cover x1..x2-1 and y1..y2-1. Fonts are sized as
// points at the device's logical resolution (96 dots per inch for images), so TextHeight of an
// 8-point font is 11 on an image. Needs a QGuiApplication (EnsureGuiApplication) for text.
// The device must outlive the surface; the painter stays open until the surface goes.
class QPainterSurface : public DrawingSurface {
 public:
  explicit QPainterSurface(QPaintDevice& device);
  ~QPainterSurface() override;
  QPainterSurface(const QPainterSurface&) = delete;
  QPainterSurface& operator=(const QPainterSurface&) = delete;

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void SetPixel(int x, int y, int32_t colour) override;
  void Polyline(const std::vector<Point>& points) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polygon(const std::vector<Point>& points) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void TextOut(int x, int y, const std::string& text) override;

  void SetPenColour(int32_t colour) override;
  int32_t PenColour() const override;
  void SetPenWidth(int width) override;
  void SetBrushColour(int32_t colour) override;
  void SetBrushStyle(BrushStyle style) override;
  void SetFont(const FontSpec& font) override;
  void SetFontColour(int32_t colour) override;
  void SetFontSize(int points) override;
  int TextHeight() const override;
  int TextWidth(const std::string& text) const override;

  int Width() const override;
  int Height() const override;

  // The source must be an ImageSurface.
  void CopyRect(const Rect& dest, const DrawingSurface& source, const Rect& sourceRect) override;

 protected:
  QPainterSurface();
  // Opens the painter on the device; called once by the constructors. A `scale` other than 1
  // draws in units of `scale` device pixels (the surface is the device's size divided by it,
  // fonts sized at 96 dots per inch) with smoothed lines and text, for pictures printed at a
  // higher resolution than the screen's; `pixels` must then be null.
  void Begin(QPaintDevice& device, uint32_t* pixels, int stride, double scale = 1);
  // Closes the painter; drawing after it does nothing.
  void End();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// An off-screen picture: a QImage of its own (32-bit RGB) with a QPainterSurface on it.
class ImageSurface : public QPainterSurface {
 public:
  // A width x height image filled with `fill` (0x00BBGGRR).
  ImageSurface(int width, int height, uint32_t fill = 0x00FFFFFF);
  explicit ImageSurface(const Image& image);
  ~ImageSurface() override;

  // The pixels drawn so far, as a plain image.
  Image ToImage() const;
  // The same into `out`, reusing its memory (cheaper for a run of frames).
  void CopyTo(Image& out) const;
  // A deep copy of the pixels drawn so far (safe to hand to another thread).
  QImage Snapshot() const;
  const QImage& qimage() const;

 private:
  explicit ImageSurface(std::unique_ptr<QImage> image);

  std::unique_ptr<QImage> image_;
};

// Conversions between the plain image (0x00BBGGRR) and a QImage (any format in, 32-bit RGB
// out).
QImage ToQImage(const Image& image);
Image FromQImage(const QImage& image);

// The picture as a vector file instead of pixels: the drawing operations are kept as shapes by
// Qt's SVG generator or PDF writer, on a width x height page at 96 dots per inch (so fonts and
// pen widths come out as on an image of that size). Returns the file's bytes; `title` goes into
// the file's metadata. Needs a QGuiApplication (EnsureGuiApplication). Throws std::runtime_error
// when Qt cannot produce the file.
enum class VectorFormat { Svg, Pdf };
std::vector<uint8_t> DrawVectorPicture(VectorFormat format, int width, int height,
                                       const std::string& title,
                                       const std::function<void(DrawingSurface&)>& draw);

// The picture as a PNG for print: drawn on a width x height page at 96 pixels per inch like the
// vector pictures, rasterised at `dpi` dots per inch (so Round(width * dpi / 96) pixels wide)
// with smoothed lines and text, and the resolution written into the file (its pHYs chunk) so
// that a word processor shows it at its size. Returns the file's bytes. Needs a QGuiApplication
// (EnsureGuiApplication). Throws std::runtime_error for an empty or too large picture (more than
// 2^28 pixels) and when Qt cannot write it.
std::vector<uint8_t> DrawPngPicture(int width, int height, double dpi,
                                    const std::function<void(DrawingSurface&)>& draw);

// Creates a QGuiApplication when the process has none yet, so fonts can be used without a
// window. Without DISPLAY and WAYLAND_DISPLAY (and no QT_QPA_PLATFORM given) Qt's "offscreen"
// platform is chosen. Throws std::logic_error when a non-GUI QCoreApplication already exists.
void EnsureGuiApplication();

}  // namespace nmv
