// Window placement.
#include "ui/window_placement.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace nmv {

namespace {

// The title bar's icon, its buttons and the frame: what a caption cannot use of the width.
constexpr int kTitleBarExtra = 160;

// Uses the widget's own screen, else the primary screen, else a fixed 1024×768 area when no screen
// exists.
QRect availableArea(const QWidget& w) {
  QScreen* s = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

void CentreOnParent(QWidget& window) {
  // Centres on the parent's top-level window, so a dialog whose parent is a child widget still
  // centres on the whole window.
  const QWidget* parent = window.parentWidget() ? window.parentWidget()->window() : nullptr;
  const QRect area = availableArea(parent ? *parent : window);
  const QPoint centre =
      parent && parent->isVisible() ? parent->frameGeometry().center() : area.center();
  const QSize size = window.frameGeometry().size();
  QPoint topLeft = centre - QPoint(size.width() / 2, size.height() / 2);
  // The max keeps clamp's upper bound no lower than its lower bound; for example, with area left
  // 0, right 1023 and width 1200, the bound is max(0, -177) = 0, so the window is pinned to the
  // left edge.
  topLeft.setX(
      std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - size.width())));
  topLeft.setY(
      std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
  window.move(topLeft);
}

int TitleWidth(const QWidget& window) {
  QFont font = window.font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + kTitleBarExtra;
}

}  // namespace nmv
