// The plot window (TForm4): the picture of the current mode, its keys, wheel and mouse drags.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "appcore/viewer_requests.h"
#include "appcore/viewer_state.h"
#include "render/drawing_surface.h"
#include "render/mode_picture.h"

namespace nmv {

// Keeps the last picture in an image and paints it whenever the platform asks, so covering,
// uncovering or resizing never leaves the window blank; a resize draws the picture again at
// the new size. While the vibration runs it paints the last whole frame the worker handed
// over instead, and a resize asks the viewer for frames of the new size.
class TForm4 : public QWidget {
  Q_OBJECT

 public:
  TForm4(ViewerState& state, ViewerRequests& services, QWidget* parent = nullptr);

  // RefreshPicture on the window. A failed drawing keeps the previous picture. Returns false
  // when no mode was chosen (nothing drawn). Throws what RefreshPicture throws.
  bool Refresh();
  // The drawing entry points of the keys: the mode as it stands, the kinetic energies, the
  // dispersion of state.DispersionKey over the picture.
  void DrawMode();
  void DrawKinetic();
  void DrawDispersionPicture();

  // The size pictures for this window are drawn at, in device pixels.
  QSize PictureSize() const;
  const QImage& Picture() const { return picture_; }
  // The hooks the pictures of this window draw with (caption, spectrum window).
  PictureHooks Hooks();

  // Vibration frames: the window shows `frame` until EndFrames.
  void ShowFrame(const QImage& frame);
  void EndFrames();
  bool ShowingFrames() const { return showingFrames_; }
  const QImage& Frame() const { return frame_; }

  // The handlers of the key tables, the wheel and the clicks.
  void HandleKey(int qtKey, const QString& text);
  void FormKeyPress(char key);
  void FormKeyDown(int qtKey);
  void FormMouseWheel(int delta);
  void FormClick();
  void FormDblClick();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  enum class Shown { Nothing, Mode, KineticEnergies, Dispersion };

  // Draws into a new picture (blank, or a copy of the current one when `overCurrent`) and
  // shows it only when `draw` succeeds.
  void drawPicture(const std::function<bool(DrawingSurface&)>& draw, bool overCurrent);
  QImage blankPicture() const;
  void redrawAfterResize();

  ViewerState& state_;
  ViewerRequests& services_;
  QImage picture_;
  QImage frame_;
  bool showingFrames_ = false;
  Shown shown_ = Shown::Nothing;
  bool pressed_ = false;
};

}  // namespace nmv
