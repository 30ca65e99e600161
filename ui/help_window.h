// The run-time help window (TForm5): the list of the plot window's keys.
#pragma once

#include <QWidget>

#include "appcore/viewer_requests.h"
#include "render/drawing_surface.h"

class QPushButton;

namespace nmv {

// The routine `menu`: black background, the title in fuchsia and the twelve key rows (key in
// dark yellow at x, description in red at x + 100) of a window `width` x `height` pixels, with
// x = width div 10 and row r at y = r * (height div 18).
void DrawHelpMenu(DrawingSurface& surface, int width, int height);

class TForm5 : public QWidget {
  Q_OBJECT

 public:
  TForm5(ViewerRequests& services, QWidget* parent = nullptr);

  // Close, or Escape: hide, show the plot window again and refresh its picture.
  void Button1Click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ViewerRequests& services_;
  QPushButton* Button2 = nullptr;
};

}  // namespace nmv
