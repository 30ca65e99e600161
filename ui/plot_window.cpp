// The plot window.
#include "ui/plot_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWheelEvent>
#include <cmath>

#include "appcore/plot_keys.h"
#include "appcore/refresh_picture.h"
#include "output/plot_file.h"
#include "render/dispersion.h"
#include "render/kinetic_energy.h"
#include "render/qpainter_surface.h"
#include "ui/error_box.h"

namespace nmv {

namespace {

// Fills the blank picture and any part of the window that no picture covers.
const QColor kButtonFace(240, 240, 240);

// The character a key event types, as the key tables see it.
char keyCharacter(int qtKey, const QString& text) {
  // Backspace and Escape become the control codes 8 and 27, and a single ASCII character passes
  // through. Anything else gives 0, which means no key press.
  if (qtKey == Qt::Key_Backspace) return 8;
  if (qtKey == Qt::Key_Escape) return 27;
  if (text.size() == 1 && text[0].unicode() < 128) return static_cast<char>(text[0].unicode());
  return 0;
}

}  // namespace

TForm4::TForm4(ViewerState& state, ViewerRequests& services, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state), services_(services) {
  setObjectName(QStringLiteral("TForm4"));
  setWindowTitle(QStringLiteral("Press <esc> to see menu"));
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  // paintEvent covers every pixel, with the image or kButtonFace, so Qt need not clear the window
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(1024, 768);
}

QSize TForm4::PictureSize() const {
  // Width and height in device pixels, at least 1 each. Example: 1024x768 at ratio 1.5 gives
  // 1536x1152, and a zero-size window still gets a valid image.
  const qreal dpr = devicePixelRatioF();
  return QSize(std::max(1, static_cast<int>(std::lround(width() * dpr))),
               std::max(1, static_cast<int>(std::lround(height() * dpr))));
}

QImage TForm4::blankPicture() const {
  QImage image(PictureSize(), QImage::Format_RGB32);
  image.fill(kButtonFace);
  // Text keeps its point size on a scaled screen: the picture is drawn in device pixels at the
  // screen's density.
  const int dotsPerMetre = static_cast<int>(std::lround(96.0 * devicePixelRatioF() / 0.0254));
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  return image;
}

PictureHooks TForm4::Hooks() {
  PictureHooks hooks;
  hooks.SetCaption = [this](const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
  };
  hooks.DrawSpectrum = [this] { services_.ShowWindow(ViewerWindow::SpectrumWindow); };
  hooks.SpectrumDialog = &state_.specform;
  return hooks;
}

void TForm4::drawPicture(const std::function<bool(DrawingSurface&)>& draw, bool overCurrent) {
  // The current picture is copied only when it is asked for and still has the window's size; after
  // a resize the drawing starts blank. Drawing on a copy leaves picture_ untouched if the drawing
  // fails or throws.
  QImage next = overCurrent && picture_.size() == PictureSize() ? picture_.copy() : blankPicture();
  bool drawn = false;
  {
    // The braces end the surface before `next` is shown or moved into picture_.
    QPainterSurface surface(next);
    drawn = draw(surface);
  }
  // A drawing that reports failure keeps the previous picture and asks for no repaint.
  if (!drawn) return;
  picture_ = std::move(next);
  update();
}

bool TForm4::Refresh() {
  // drawPicture does not say whether it drew, so the lambda records RefreshPicture's result here.
  bool drawn = false;
  drawPicture(
      [this, &drawn](DrawingSurface& s) {
        drawn = RefreshPicture(s, PictureTarget::Window, state_, Hooks());
        return drawn;
      },
      false);
  // shown_ changes only when a mode was drawn.
  if (drawn) shown_ = Shown::Mode;
  // The refresh chooses the mode and may move the spinner and the "cm-1" field.
  services_.StateChanged();
  return drawn;
}

void TForm4::DrawMode() {
  drawPicture(
      [this](DrawingSurface& s) {
        // An exception from the drawing leaves drawPicture before picture_ is replaced, so the old
        // picture stays and shown_ is not changed.
        DrawCurrentMode(s, PictureTarget::Window, state_, Hooks());
        return true;
      },
      false);
  shown_ = Shown::Mode;
}

void TForm4::DrawKinetic() {
  drawPicture(
      [this](DrawingSurface& s) {
        DrawKineticEnergies(s, state_.model, state_.vt);
        return true;
      },
      false);
  // The table sets its own caption, replacing whatever the last mode picture set.
  setWindowTitle(QString::fromUtf8(KineticEnergiesCaption));
  shown_ = Shown::KineticEnergies;
}

void TForm4::DrawDispersionPicture() {
  // Over the kinetic-energy table (or nothing) the ellipses start from a blank picture with the
  // mode drawn first, so they sit on their atoms rather than on the table.
  const bool modeShown = shown_ == Shown::Mode || shown_ == Shown::Dispersion;
  // `modeShown` also chooses overCurrent. For example, after DrawKinetic, shown_ is
  // KineticEnergies, so the ellipses start on a blank picture.
  drawPicture(
      [this, modeShown](DrawingSurface& s) {
        DrawDispersionView(s, state_, modeShown, Hooks());
        return true;
      },
      modeShown);
  shown_ = Shown::Dispersion;
}

void TForm4::ShowFrame(const QImage& frame) {
  // picture_ is left as it is, so EndFrames goes back to it.
  frame_ = frame;
  showingFrames_ = true;
  update();
}

void TForm4::EndFrames() {
  showingFrames_ = false;
  // Frees the last frame; the next paint shows picture_ again.
  frame_ = QImage();
  update();
}

void TForm4::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QImage& image = showingFrames_ ? frame_ : picture_;
  const qreal dpr = devicePixelRatioF();
  // A null image means nothing was drawn yet, so the whole window is filled.
  if (image.isNull()) {
    p.fillRect(rect(), kButtonFace);
    return;
  }
  // The image is in device pixels, so it is scaled down to logical ones: 1536x1152 at ratio 1.5
  // covers 1024x768.
  const QRectF target(0, 0, image.width() / dpr, image.height() / dpr);
  p.drawImage(target, image);
  // What the picture does not cover (the window grew and has not been drawn again yet).
  const QRegion rest = QRegion(rect()) - QRegion(target.toAlignedRect());
  for (const QRect& r : rest) p.fillRect(r, kButtonFace);
}

void TForm4::redrawAfterResize() {
  // Nothing was drawn yet, the frames come from the viewer while the vibration runs, or the window
  // is hidden: nothing to redraw.
  if (shown_ == Shown::Nothing || state_.VibrationRunning || !isVisible()) return;
  // A resize that keeps the device size keeps the picture.
  if (picture_.size() == PictureSize()) return;
  // A picture that can no longer be drawn (say a field was mistyped since) keeps the old one.
  try {
    const Shown was = shown_;
    // DrawMode sets shown_ to Mode first, so DrawDispersionPicture then draws its ellipses over
    // the new-size mode picture. The kinetic table starts blank again anyway.
    DrawMode();
    if (was == Shown::KineticEnergies) DrawKinetic();
    if (was == Shown::Dispersion) DrawDispersionPicture();
  } catch (const std::exception&) {
  }
}

void TForm4::resizeEvent(QResizeEvent*) {
  // The frames follow the window: the viewer hands the new size to the vibration.
  if (state_.VibrationRunning) {
    // While the vibration runs, the picture is not redrawn here.
    Guarded(this, [this] { services_.PlotWindowResized(); });
    return;
  }
  redrawAfterResize();
}

void TForm4::hideEvent(QHideEvent*) {
  // A hidden window has nothing to vibrate in.
  if (state_.VibrationRunning) Guarded(this, [this] { services_.StopVibration(); });
}

void TForm4::HandleKey(int qtKey, const QString& text) {
  // Every key goes to FormKeyDown. Only keys that type a character, as keyCharacter decides, then
  // reach FormKeyPress.
  Guarded(this, [&] {
    FormKeyDown(qtKey);
    const char c = keyCharacter(qtKey, text);
    if (c) FormKeyPress(c);
  });
}

void TForm4::keyPressEvent(QKeyEvent* event) {
  HandleKey(event->key(), event->text());
}

void TForm4::FormKeyDown(int qtKey) {
  if (qtKey == Qt::Key_Escape && state_.VibrationRunning) services_.StopVibration();
}

void TForm4::FormKeyPress(char key) {
  // The cases below act here and return. The others fall through to ApplyPlotAction, which changes
  // the state.
  const PlotAction action = PlotKeyAction(key, state_.VibrationRunning);
  switch (action) {
    case PlotAction::None:
      return;
    case PlotAction::Close:
      hide();
      return;
    case PlotAction::Help:
      services_.ShowWindow(ViewerWindow::HelpWindow);
      return;
    case PlotAction::ModeTable:
      services_.ShowWindow(ViewerWindow::ModeTable);
      return;
    case PlotAction::StartVibration:
      services_.StartVibration();
      return;
    case PlotAction::Print:
      services_.PrintPicture();
      return;
    case PlotAction::PlotFile:
      PlotToFile(kPlotFileName, state_.model, state_.vt, state_.form, state_.flags);
      // The plot file takes over the view's scales; the window's picture puts its own back.
      DrawMode();
      // The file is written without a dialog: the caption says where it went.
      setWindowTitle(windowTitle().replace(
          QStringLiteral("; press <m>"),
          QStringLiteral("; written to ") + QLatin1String(kPlotFileName) + "; press <m>"));
      return;
    case PlotAction::StopVibration:
      if (state_.VibrationRunning) services_.StopVibration();
      return;
    default:
      break;
  }
  // ApplyPlotAction returns whether the picture must be drawn again.
  const bool draw = ApplyPlotAction(state_, action, key);
  // Stepping the mode updates the other windows even when nothing is redrawn.
  if (action == PlotAction::NextMode || action == PlotAction::PreviousMode)
    services_.StateChanged();
  if (!draw) return;
  if (action == PlotAction::Dispersion)
    DrawDispersionPicture();
  else if (action == PlotAction::KineticEnergies)
    DrawKinetic();
  else
    DrawMode();
}

void TForm4::FormMouseWheel(int delta) {
  // The other windows hear of each step. During the vibration this window's picture is not
  // redrawn.
  WheelStep(state_, delta);
  services_.StateChanged();
  if (!state_.VibrationRunning) DrawMode();
}

void TForm4::FormClick() {
  // CheckBox3 turns off both click-to-vibrate and double-click-to-hide.
  if (!state_.form.CheckBox3 && !state_.VibrationRunning) services_.StartVibration();
}

void TForm4::FormDblClick() {
  if (!state_.form.CheckBox3) hide();
}

void TForm4::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  // A purely horizontal wheel step has y = 0 and is ignored.
  if (delta == 0) return;
  Guarded(this, [&] { FormMouseWheel(delta); });
}

void TForm4::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // Remembers a left press inside the window, so the release can count it as a click.
  pressed_ = event->button() == Qt::LeftButton;
  MouseButton b = MouseButton::Left;
  if (event->button() == Qt::RightButton) b = MouseButton::Right;
  if (event->button() == Qt::MiddleButton) b = MouseButton::Middle;
  FormMouseDown(state_, b, p.x(), p.y());
}

void TForm4::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  Guarded(this, [&] {
    // FormMouseMove returns true when the drag changed the view; the whole picture is then
    // refreshed.
    if (FormMouseMove(state_, p.x(), p.y())) Refresh();
  });
}

void TForm4::mouseReleaseEvent(QMouseEvent* event) {
  FormMouseUp(state_);
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) Guarded(this, [this] { FormClick(); });
}

void TForm4::mouseDoubleClickEvent(QMouseEvent* event) {
  // Only the left button double-clicks.
  if (event->button() != Qt::LeftButton) return;
  Guarded(this, [this] { FormDblClick(); });
}

void TForm4::dragEnterEvent(QDragEnterEvent* event) {
  // Any URL drag is accepted here; dropEvent keeps only local files.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm4::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Only the first URL counts. A non-file drop is left unaccepted and loads nothing.
  if (urls.isEmpty() || !urls.front().isLocalFile()) return;
  const std::string path = urls.front().toLocalFile().toStdString();
  event->acceptProposedAction();
  Guarded(this, [&] { services_.LoadFile(path); });
}

}  // namespace nmv
