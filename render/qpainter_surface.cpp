// QPainter behind the drawing surface; the only place of the render layer that uses QtGui.
#include "render/qpainter_surface.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPolygon>
#include <QStringDecoder>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace nmv {

namespace {

// Surface colours are 0x00BBGGRR, with red in the low byte, so 0x000000FF is pure red.
QColor toQColor(int32_t c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Turns 0x00BBGGRR into the RGB32 word 0xFFRRGGBB by swapping the red and blue bytes and forcing
// alpha to opaque; for example, 0x000000FF becomes 0xFFFF0000.
uint32_t toArgb(int32_t c) {
  return 0xFF000000u | (static_cast<uint32_t>(c & 0xFF) << 16) |
         (static_cast<uint32_t>(c) & 0xFF00u) | ((static_cast<uint32_t>(c) >> 16) & 0xFFu);
}

uint32_t fromArgb(uint32_t p) {
  // Reverses toArgb and drops the alpha byte.
  return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

void copyRgb32(const QImage& image, Image& out) {
  // A null image yields a 0 x 0 result. Rows are addressed through bytesPerLine because scanlines
  // may be padded; each pixel is read as one 32-bit word, so callers must pass a 32-bit format.
  const int w = image.isNull() ? 0 : image.width(), h = image.isNull() ? 0 : image.height();
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<std::size_t>(w) * h);
  const uchar* bits = image.constBits();
  const qsizetype stride = image.bytesPerLine();
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(bits + y * stride);
    uint32_t* to = out.pixels.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x) to[x] = fromArgb(line[x]);
  }
}

// Figure texts come in UTF-8 (superscripts, minus signs, Greek letters); any other text is
// taken byte for byte as Latin-1, as the program's own texts always were.
QString textOf(const std::string& text) {
  const auto size = static_cast<qsizetype>(text.size());
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // A stateless decode of the whole string at once; hasError reports any invalid UTF-8 sequence,
  // and in that case the Latin-1 fallback below is used.
  QString s = utf8.decode(QByteArrayView(text.data(), size));
  return utf8.hasError() ? QString::fromLatin1(text.data(), size) : s;
}

// Points at the device resolution, rounded as the platform's MulDiv does.
int pointsToPixels(int points, int dpi) {
  // Adding 36 rounds half up: an 8-point font at 96 dpi gives (768 + 36) / 72 = 11 pixels.
  // Negative sizes are taken by magnitude, and the result is never below 1.
  const int px = (std::abs(points) * dpi + 36) / 72;
  return std::max(px, 1);
}

}  // namespace

// Keeps the current pen, brush and font as plain values besides the painter, so they can be
// applied once the painter opens and restored after TextOut changes the pen.
struct QPainterSurface::State {
  QPainter painter;
  uint32_t* pixels = nullptr;  // direct access when the device is our own RGB32 image
  int stride = 0;
  int width = 0;
  int height = 0;
  int dpi = 96;
  double scale = 1;  // device pixels per unit; above 1 for print resolutions, drawn smoothed
  QPoint pos;
  int32_t penColour = 0;
  int penWidth = 1;
  int32_t brushColour = 0x00FFFFFF;
  BrushStyle brushStyle = BrushStyle::Solid;
  FontSpec font;
  int fontPixels = 11;

  bool active() const { return painter.isActive(); }

  void applyPen() {
    // With the painter closed only the stored values change; Begin applies them later.
    if (!active()) return;
    QPen pen(toQColor(penColour));
    // A width of 0 or less is drawn as 1.
    const int w = std::max(penWidth, 1);
    pen.setWidth(w);
    if (w <= 1) {
      pen.setCapStyle(Qt::FlatCap);  // a 1-pixel line leaves its end point unpainted
    } else {
      pen.setCapStyle(Qt::RoundCap);
      pen.setJoinStyle(Qt::RoundJoin);
    }
    painter.setPen(pen);
  }
  void applyBrush() {
    if (!active()) return;
    if (brushStyle == BrushStyle::Clear)
      painter.setBrush(Qt::NoBrush);
    else
      painter.setBrush(toQColor(brushColour));
  }
  void applyFont() {
    // fontPixels is computed even while the painter is closed, so TextHeight still answers.
    fontPixels = pointsToPixels(font.sizePoints, dpi);
    if (!active()) return;
    QFont f(QString::fromStdString(font.face));
    f.setPixelSize(fontPixels);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    // Text is smoothed only on scaled surfaces, matching the render hints that Begin sets.
    f.setStyleStrategy(scale == 1 ? QFont::NoAntialias : QFont::PreferAntialias);
    painter.setFont(f);
  }
  // Outline box of the platform's rectangle and ellipse: x1..x2-1, y1..y2-1.
  // Far beyond any surface the box is cut back, so its size fits an int.
  static QRect box(int x1, int y1, int x2, int y2) {
    // Clamping to 2^28 keeps x2 - x1 within 2^29, which fits an int. The swap makes reversed
    // corners give the same box; box(0, 0, 10, 10) becomes QRect(0, 0, 9, 9).
    static constexpr int kFar = 1 << 28;
    auto limit = [](int v) { return std::clamp(v, -kFar, kFar); };
    x1 = limit(x1), y1 = limit(y1), x2 = limit(x2), y2 = limit(y2);
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    return QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
  }
};

QPainterSurface::QPainterSurface() : s_(std::make_unique<State>()) {}

QPainterSurface::QPainterSurface(QPaintDevice& device) : QPainterSurface() {
  // An RGB32 image in device pixels takes single pixels straight into its memory (thousands per
  // plastic arrow), not through the painter.
  if (device.devType() == QInternal::Image) {
    auto& image = static_cast<QImage&>(device);
    // Direct access is used only for an RGB32 image at pixel ratio 1, where picture pixels and
    // memory words match one to one; the stride is counted in 32-bit words.
    if (!image.isNull() && image.format() == QImage::Format_RGB32 &&
        image.devicePixelRatio() == 1.0) {
      uint32_t* bits = reinterpret_cast<uint32_t*>(image.bits());
      Begin(device, bits, static_cast<int>(image.bytesPerLine() / 4));
      return;
    }
  }
  Begin(device, nullptr, 0);
}

QPainterSurface::~QPainterSurface() {
  // Closes the painter while State, and so the painter, still exists.
  End();
}

void QPainterSurface::End() {
  if (s_->painter.isActive()) s_->painter.end();
  // Cleared so that SetPixel after End cannot write into memory the surface no longer owns.
  s_->pixels = nullptr;
}

void QPainterSurface::Begin(QPaintDevice& device, uint32_t* pixels, int stride, double scale) {
  const bool scaled = scale != 1;
  s_->scale = scaled ? scale : 1;
  // Example: a device 2500 pixels wide at scale 3.125 (300 dpi) gives a 400-unit surface.
  s_->width = scaled ? static_cast<int>(std::lround(device.width() / scale)) : device.width();
  s_->height = scaled ? static_cast<int>(std::lround(device.height() / scale)) : device.height();
  s_->dpi = scaled ? 96 : device.logicalDpiY() > 0 ? device.logicalDpiY() : 96;
  // Direct pixels are refused when scaled, because one picture pixel then covers several device
  // pixels.
  s_->pixels = scaled ? nullptr : pixels;
  s_->stride = stride;
  // On an empty device the painter never opens, and every drawing call becomes a no-op through
  // active().
  if (s_->width > 0 && s_->height > 0) {
    s_->painter.begin(&device);
    s_->painter.setRenderHint(QPainter::Antialiasing, scaled);
    s_->painter.setRenderHint(QPainter::TextAntialiasing, scaled);
    if (scaled) s_->painter.scale(scale, scale);
  }
  // A freshly opened painter has default state, so the stored pen, brush and font are applied
  // again.
  s_->applyPen();
  s_->applyBrush();
  s_->applyFont();
}

void QPainterSurface::MoveTo(int x, int y) {
  s_->pos = QPoint(x, y);
}

void QPainterSurface::LineTo(int x, int y) {
  const QPoint to(x, y);
  if (s_->active()) s_->painter.drawLine(s_->pos, to);
  // The position advances even when nothing is painted, keeping later LineTo calls consistent.
  s_->pos = to;
}

void QPainterSurface::Polyline(const std::vector<Point>& points) {
  if (points.empty()) return;
  // One stroke for the whole line: a wide pen's round caps at every corner of many short lines
  // cost far more than the round joins of one.
  if (s_->active() && points.size() > 1) {
    QPolygon line(static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
      line.setPoint(static_cast<int>(i), points[i].x, points[i].y);
    s_->painter.drawPolyline(line);
  }
  // A single point draws nothing but still moves the current position, like MoveTo.
  s_->pos = QPoint(points.back().x, points.back().y);
}

void QPainterSurface::SetPixel(int x, int y, int32_t colour) {
  // Pixels outside the surface are dropped silently.
  if (x < 0 || y < 0 || x >= s_->width || y >= s_->height) return;
  if (s_->pixels) {
    // Direct write into the image: row y begins stride words into memory.
    s_->pixels[static_cast<std::size_t>(y) * s_->stride + x] = toArgb(colour);
    return;
  }
  if (!s_->active()) return;
  if (s_->scale != 1) {  // a pixel of the picture covers several of the device
    // In scaled units this 1 x 1 rectangle covers scale x scale device pixels.
    s_->painter.fillRect(QRect(x, y, 1, 1), toQColor(colour));
    return;
  }
  // A cosmetic pen of width 0 paints exactly one pixel; save and restore bring the current pen
  // back afterwards.
  s_->painter.save();
  s_->painter.setPen(QPen(toQColor(colour), 0));
  s_->painter.drawPoint(x, y);
  s_->painter.restore();
}

void QPainterSurface::Ellipse(int x1, int y1, int x2, int y2) {
  if (s_->active()) s_->painter.drawEllipse(State::box(x1, y1, x2, y2));
}

void QPainterSurface::Polygon(const std::vector<Point>& points) {
  if (!s_->active() || points.empty()) return;
  QPolygon poly(static_cast<int>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i)
    poly.setPoint(static_cast<int>(i), points[i].x, points[i].y);
  // Odd-even filling leaves the overlapping parts of a self-crossing polygon unfilled.
  s_->painter.drawPolygon(poly, Qt::OddEvenFill);
}

void QPainterSurface::Rectangle(int x1, int y1, int x2, int y2) {
  if (s_->active()) s_->painter.drawRect(State::box(x1, y1, x2, y2));
}

void QPainterSurface::TextOut(int x, int y, const std::string& text) {
  if (!s_->active()) return;
  const QString s = textOf(text);
  const QFontMetrics fm = s_->painter.fontMetrics();
  // (x, y) is the top-left corner of the text; a solid brush first paints its background box the
  // size of the text's advance and height.
  if (s_->brushStyle == BrushStyle::Solid)
    s_->painter.fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()),
                         toQColor(s_->brushColour));
  s_->painter.setPen(toQColor(s_->font.colour));
  // The baseline sits at y + ascent. The pen was switched to the font colour, so applyPen restores
  // the line pen afterwards.
  s_->painter.drawText(QPoint(x, y + fm.ascent()), s);
  s_->applyPen();
}

void QPainterSurface::SetPenColour(int32_t colour) {
  s_->penColour = colour;
  s_->applyPen();
}

int32_t QPainterSurface::PenColour() const {
  return s_->penColour;
}

void QPainterSurface::SetPenWidth(int width) {
  s_->penWidth = width;
  s_->applyPen();
}

void QPainterSurface::SetBrushColour(int32_t colour) {
  s_->brushColour = colour;
  s_->applyBrush();
}

void QPainterSurface::SetBrushStyle(BrushStyle style) {
  s_->brushStyle = style;
  s_->applyBrush();
}

void QPainterSurface::SetFont(const FontSpec& font) {
  s_->font = font;
  s_->applyFont();
}

void QPainterSurface::SetFontColour(int32_t colour) {
  // No reapplication is needed, because TextOut sets the pen to the font colour on every call.
  s_->font.colour = colour;
}

void QPainterSurface::SetFontSize(int points) {
  s_->font.sizePoints = points;
  s_->applyFont();
}

int QPainterSurface::TextHeight() const {
  // Returns the computed pixel size of the font, not the font metrics' line height.
  return s_->fontPixels;
}

int QPainterSurface::TextWidth(const std::string& text) const {
  // A closed painter has no font to measure with: the estimate serves.
  if (!s_->active()) return DrawingSurface::TextWidth(text);
  return s_->painter.fontMetrics().horizontalAdvance(textOf(text));
}

int QPainterSurface::Width() const {
  return s_->width;
}

int QPainterSurface::Height() const {
  return s_->height;
}

void QPainterSurface::CopyRect(const Rect& dest, const DrawingSurface& source,
                               const Rect& sourceRect) {
  // Only another QPainterSurface backed by its own image can be drawn from directly; any other
  // source takes the base class's route.
  const auto* image = dynamic_cast<const ImageSurface*>(&source);
  if (!image) {
    DrawingSurface::CopyRect(dest, source, sourceRect);
    return;
  }
  if (!s_->active()) return;
  // Rectangles are read as right and bottom exclusive; differing sizes make the painter scale the
  // image.
  s_->painter.drawImage(QRect(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top),
                        image->qimage(),
                        QRect(sourceRect.left, sourceRect.top, sourceRect.right - sourceRect.left,
                              sourceRect.bottom - sourceRect.top));
}

ImageSurface::ImageSurface(int width, int height, uint32_t fill)
    : ImageSurface(
          std::make_unique<QImage>(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32)) {
  image_->fill(toArgb(static_cast<int32_t>(fill)));
}

ImageSurface::ImageSurface(const Image& image)
    : ImageSurface(std::make_unique<QImage>(ToQImage(image))) {}

ImageSurface::ImageSurface(std::unique_ptr<QImage> image) : image_(std::move(image)) {
  // 96 dots per inch is 96 / 0.0254, about 3780 dots per metre, so logicalDpiY reports 96 and
  // fonts are sized as on screen.
  image_->setDotsPerMeterX(3780);  // 96 dots per inch
  image_->setDotsPerMeterY(3780);
  uint32_t* bits = image_->isNull() ? nullptr : reinterpret_cast<uint32_t*>(image_->bits());
  // Passing the image's own bits lets SetPixel write straight into it.
  Begin(*image_, bits, image_->isNull() ? 0 : static_cast<int>(image_->bytesPerLine() / 4));
}

ImageSurface::~ImageSurface() {
  // The painter must let go of the image before the image goes.
  End();
}

Image ImageSurface::ToImage() const {
  // FromQImage reads the image in place, so the painter can stay open.
  return FromQImage(*image_);
}

void ImageSurface::CopyTo(Image& out) const {
  copyRgb32(*image_, out);
}

QImage ImageSurface::Snapshot() const {
  return image_->copy();
}

const QImage& ImageSurface::qimage() const {
  return *image_;
}

QImage ToQImage(const Image& image) {
  // Negative sizes give an empty image and skip the loops.
  QImage out(std::max(image.width, 0), std::max(image.height, 0), QImage::Format_RGB32);
  for (int y = 0; y < image.height; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(out.scanLine(y));
    for (int x = 0; x < image.width; ++x) line[x] = toArgb(static_cast<int32_t>(image.at(x, y)));
  }
  return out;
}

Image FromQImage(const QImage& image) {
  if (image.isNull()) return Image{};
  // Read in place: copying a QImage that a painter is drawing on makes a slow deep copy.
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
    return FromQImage(image.convertToFormat(QImage::Format_RGB32));
  Image out;
  copyRgb32(image, out);
  return out;
}

std::vector<uint8_t> DrawVectorPicture(VectorFormat format, int width, int height,
                                       const std::string& title,
                                       const std::function<void(DrawingSurface&)>& draw) {
  // Sizes are checked before Qt is involved, so an empty picture never produces an empty file.
  if (width <= 0 || height <= 0) throw std::runtime_error("the picture is empty");
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const QString name = QString::fromStdString(title);
  if (format == VectorFormat::Svg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(width, height));
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setResolution(96);
    svg.setTitle(name);
    {
      // The surface lives only inside this block, so the painter ends, and the generator finishes
      // writing, before the buffer is closed.
      QPainterSurface surface(svg);
      draw(surface);
    }
  } else {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(96);
    pdf.setTitle(name);
    pdf.setCreator(QStringLiteral("nmv"));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The page is the picture: its size in points at 96 pixels per inch.
    pdf.setPageSize(QPageSize(QSizeF(width * 72.0 / 96.0, height * 72.0 / 96.0), QPageSize::Point,
                              QString(), QPageSize::ExactMatch));
    {
      QPainterSurface surface(pdf);
      draw(surface);
    }
  }
  buffer.close();
  // Empty output is the only sign of failure checked here.
  if (bytes.isEmpty())
    throw std::runtime_error(format == VectorFormat::Svg ? "SVG output failed"
                                                         : "PDF output failed");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> DrawPngPicture(int width, int height, double dpi,
                                    const std::function<void(DrawingSurface&)>& draw) {
  // Writing !(dpi > 0) also rejects a dpi that is NaN.
  if (width <= 0 || height <= 0 || !(dpi > 0)) throw std::runtime_error("the picture is empty");
  const double scale = dpi / 96.0;
  // Example: 800 x 600 at 300 dpi is scale 3.125, giving 2500 x 1875 pixels.
  const double w = std::round(width * scale), h = std::round(height * scale);
  if (w < 1 || h < 1 || w * h > double(1 << 28))
    throw std::runtime_error("a picture of " + std::to_string(width) + " x " +
                             std::to_string(height) + " at " + std::to_string(std::lround(dpi)) +
                             " dots per inch is too large");
  QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
  if (image.isNull()) throw std::runtime_error("not enough memory for the picture");
  image.fill(Qt::white);
  // Dots per inch divided by 0.0254 gives dots per metre; 300 dpi becomes 11811.
  const int perMetre = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(perMetre);
  image.setDotsPerMeterY(perMetre);
  {
    // A local subclass is what can reach the protected Begin with a scale; its destructor ends the
    // painter before the image is saved.
    struct Scaled : QPainterSurface {
      Scaled(QImage& device, double scale) { Begin(device, nullptr, 0, scale); }
      ~Scaled() override { End(); }
    } surface(image, scale);
    draw(surface);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG") || bytes.isEmpty()) throw std::runtime_error("PNG output failed");
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void EnsureGuiApplication() {
  if (QCoreApplication* app = QCoreApplication::instance()) {
    // An existing non-GUI application cannot be replaced, so no fonts could be used.
    if (!qobject_cast<QGuiApplication*>(app))
      throw std::logic_error("a QGuiApplication is needed to draw text, not a QCoreApplication");
    return;
  }
  // The offscreen platform is chosen only when there is no display and no platform has been named
  // explicitly.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Kept static because Qt requires argc and argv to stay valid for the application's whole
  // lifetime.
  static int argc = 1;
  static char name[] = "nmv";
  static char* argv[] = {name, nullptr};
  // Lives until the process ends: tearing it down during static destruction is unsafe.
  new QGuiApplication(argc, argv);
}

}  // namespace nmv
