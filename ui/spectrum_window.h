// The spectrum window (Tspectrum): the stick spectrum of the table last read.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "appcore/viewer_requests.h"
#include "model/molecule_model.h"
#include "render/spectrum_dialog_state.h"
#include "render/spectrum_drawing.h"

namespace nmv {

// "spectrum": a quarter-screen window at the top left. It draws when told to (each mode
// picture with "Draw Spectrum" ticked, a table read again) and keeps that picture, painting it
// again whenever the platform asks. Keys typed here go to the plot window.
class Tspectrum : public QWidget {
 public:
  Tspectrum(const MoleculeModel& model, const int32_t& SpectrumRowCount,
            const TspecformState& dialog, ViewerRequests& services, QWidget* parent = nullptr);

  // What the mode picture calls: shows the window and draws the spectrum (DrawSpectrum). A
  // limit field that is not a number is reported; the window then shows the background.
  void ShowAndDraw();
  // Draws again from the table as it is now, when the window is on show (after a load or OK
  // read the table again, so the sticks of the previous table never stay).
  void Redraw();

  // The picture on show: the client area in device pixels.
  const QImage& Picture() const { return picture_; }
  // Why no sticks are shown, or "".
  const std::string& Message() const { return message_; }
  // The tooltip at the window's x (logical pixels): the mode of the stick drawn there (within 8
  // pixels) with its band character (ModeBandTip), or "" when no stick is near.
  std::string ToolTipAt(int x) const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The right-button menu: "Band spectrum..." opens the band spectrum window.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Draws into a new picture of the client size; throws what DrawSpectrum throws.
  void draw();

  const MoleculeModel& model_;
  const int32_t& rowCount_;
  const TspecformState& dialog_;
  ViewerRequests& services_;
  QImage picture_;
  std::string message_;
  std::vector<DrawnStick> sticks_;  // of the picture on show, in device pixels
  bool drawn_ = false;              // told to draw at least once
};

}  // namespace nmv
