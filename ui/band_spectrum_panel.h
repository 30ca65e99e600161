// The band spectrum panel: the broadened spectrum of the loaded model over its sticks, with a
// measured spectrum, the scale-factor fit and export; clicking a band selects its mode.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "appcore/band_spectrum_job.h"
#include "model/form_state.h"
#include "model/molecule_model.h"
#include "render/spectrum_figure.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace nmv {

class BandSpectrumPanel : public QWidget {
 public:
  // `selectMode` is called with a mode number when the user clicks its band.
  BandSpectrumPanel(const MoleculeModel& model, const TspectraformState& chooser,
                    std::function<void(int mode)> selectMode, QWidget* parent = nullptr);

  // Computes and draws again from the model and the controls (after a load, a mode change).
  void Refresh();
  // Reads a measured spectrum and overlays it; throws LoadError (the model's spectrum stays).
  void OpenExperiment(const std::string& path);
  // Sets the scale factor to the one that fits the measurement best; throws without one.
  void FitScale();
  // Writes the spectrum as .csv, .svg, .pdf or .png (figures at 1000 x 600 pixels); throws
  // SaveError / std::runtime_error.
  void Export(const std::string& path);
  // Selects the mode whose band lies under the pixel x of the plot (within 8 pixels); false when
  // none does.
  bool ClickAt(int x);
  // The mode whose band lies under the pixel x of the plot (within 8 pixels), or 0.
  int ModeAt(int x) const;
  // The plot's tooltip at x: that mode with its band character (ModeBandTip), or "".
  std::string ToolTipAt(int x) const;

  const BandSpectrumPanelState& State() const { return state_; }
  BandSpectrumPanelState& MutableState() { return state_; }
  const BandSpectrumPanelView& View() const { return view_; }
  const QImage& Picture() const { return picture_; }
  QWidget* PlotArea() const { return plot_; }

  // The "Export..." save dialog starts in the folder this names ("" or unset: the current
  // folder) and tells `Exported` each file written, so the owner can keep one folder for all
  // its save dialogs.
  std::function<std::string()> ExportFolder;
  std::function<void(const std::string&)> Exported;

 protected:
  // Shown again: the model may have changed while the panel was hidden.
  void showEvent(QShowEvent* event) override;

 private:
  void readControls();
  void writeControls();
  SpectrumFigure figure() const;
  void showView(BandSpectrumPanelView view);
  void draw();

  const MoleculeModel& model_;
  const TspectraformState& chooser_;
  std::function<void(int)> selectMode_;
  BandSpectrumPanelState state_;
  BandSpectrumPanelView view_;
  std::optional<ExperimentalSpectrum> experiment_;
  QImage picture_;
  FigureFrame frame_;
  bool updating_ = false;

  QComboBox* kindBox_ = nullptr;
  QComboBox* shapeBox_ = nullptr;
  QDoubleSpinBox* fwhmBox_ = nullptr;
  QDoubleSpinBox* scaleBox_ = nullptr;
  QPushButton* fitButton_ = nullptr;
  QLabel* status_ = nullptr;
  QWidget* plot_ = nullptr;

  friend class BandSpectrumPlot;
};

}  // namespace nmv
