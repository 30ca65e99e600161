// The spectrum window: DrawSpectrum into a kept image, painted on request.
#include "ui/spectrum_window.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <cstdlib>

#include "render/mode_texts.h"
#include "render/qpainter_surface.h"
#include "ui/error_box.h"

namespace nmv {

Tspectrum::Tspectrum(const MoleculeModel& model, const int32_t& SpectrumRowCount,
                     const TspecformState& dialog, ViewerRequests& services, QWidget* parent)
    : QWidget(parent, Qt::Window),
      model_(model),
      rowCount_(SpectrumRowCount),
      dialog_(dialog),
      services_(services) {
  setObjectName("Tspectrum");
  setWindowTitle("spectrum");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  // Half the screen's width and a quarter of its height, in the top left corner.
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect area = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
  resize(area.width() / 2, area.height() / 4);
  move(area.topLeft());
}

void Tspectrum::draw() {
  // Drawn in device pixels, so the sticks stay one pixel wide and sharp on a scaled screen.
  const qreal dpr = devicePixelRatioF();
  const int w = qMax(1, qRound(width() * dpr)), h = qMax(1, qRound(height() * dpr));
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::black);
  image.setDevicePixelRatio(dpr);
  message_.clear();
  sticks_.clear();
  try {
    ImageSurface surface(w, h, 0);
    const SpectrumDrawn result = DrawSpectrum(surface, model_, rowCount_, dialog_);
    image = surface.Snapshot();
    image.setDevicePixelRatio(dpr);
    message_ = result.message;
    sticks_ = result.sticks;
  } catch (...) {
    picture_ = image;
    update();
    throw;
  }
  if (!message_.empty()) {
    QPainter p(&image);
    p.setPen(QColor(160, 160, 160));
    p.drawText(QRect(8, 8, width() - 16, height() - 16),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(message_));
  }
  picture_ = image;
  update();
}

void Tspectrum::ShowAndDraw() {
  drawn_ = true;
  if (!isVisible()) show();
  Guarded(this, [this] { draw(); });
}

void Tspectrum::Redraw() {
  if (!drawn_ || !isVisible()) return;
  Guarded(this, [this] { draw(); });
}

std::string Tspectrum::ToolTipAt(int x) const {
  const int device = qRound(x * devicePixelRatioF());
  int best = 0, bestDistance = qRound(9 * devicePixelRatioF());
  for (const DrawnStick& st : sticks_) {
    const int d = std::abs(st.x - device);
    if (d < bestDistance) {
      bestDistance = d;
      best = st.row;
    }
  }
  return ModeBandTip(model_, best);
}

bool Tspectrum::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  const std::string tip = ToolTipAt(help->pos().x());
  if (tip.empty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), QString::fromStdString(tip), this);
  }
  return true;
}

void Tspectrum::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (picture_.isNull()) {
    p.fillRect(rect(), Qt::black);
    return;
  }
  p.drawImage(0, 0, picture_);
  // Parts of a grown window the picture does not cover yet.
  const QSizeF shown = picture_.deviceIndependentSize();
  if (shown.width() < width()) p.fillRect(QRectF(shown.width(), 0, width(), height()), Qt::black);
  if (shown.height() < height())
    p.fillRect(QRectF(0, shown.height(), width(), height()), Qt::black);
}

void Tspectrum::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The new size gets its own drawing; a bad limit field was reported when the spectrum was
  // drawn on request, so here it only leaves the background.
  if (!drawn_) return;
  try {
    draw();
  } catch (...) {
  }
}

void Tspectrum::keyPressEvent(QKeyEvent* event) {
  if (!event->text().isEmpty() || event->key() == Qt::Key_Escape) {
    services_.ForwardKeyToPlotWindow(event->key(), event->text().toStdString());
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void Tspectrum::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addAction("Band spectrum...", this,
                 [this] { services_.ShowWindow(ViewerWindow::BandSpectrum); });
  menu.exec(event->globalPos());
}

}  // namespace nmv
