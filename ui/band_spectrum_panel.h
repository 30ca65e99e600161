// The band spectrum panel: the broadened spectrum of the loaded model over its sticks, with a
// measured spectrum, the scale-factor fit and export; clicking a band selects its mode.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "model/form_state.h"
#include "model/molecule_model.h"
#include "render/spectrum_figure.h"
#include "spectra/band_spectrum.h"
#include "spectra/experiment_file.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace nmv {

// What the panel's controls hold.
struct BandSpectrumPanelState {
  SpectrumKind kind = SpectrumKind::Ir;
  LineShape shape = LineShape::Lorentzian;
  double fwhm = 10;  // cm-1
  double scale = 1;
  double fitLo = 0.94, fitHi = 1.02;
  std::string experimentPath;  // "" for none
};

// What the panel shows now.
struct BandSpectrumPanelView {
  BroadeningSettings settings;
  std::vector<double> grid, curve, experimentAsGiven, experimentCompared;
  ModeStrengths strengths;
  std::optional<double> overlap;
  std::string message;  // why nothing is shown, or a warning
};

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
  // Writes the spectrum as .csv, .svg, .pdf or .png; throws SaveError / std::runtime_error.
  void Export(const std::string& path);
  // Selects the mode whose band lies under the pixel x of the plot (within 8 pixels); false when
  // none does.
  bool ClickAt(int x);

  const BandSpectrumPanelState& State() const { return state_; }
  BandSpectrumPanelState& MutableState() { return state_; }
  const BandSpectrumPanelView& View() const { return view_; }
  const QImage& Picture() const { return picture_; }
  QWidget* PlotArea() const { return plot_; }

 protected:
  // Shown again: the model may have changed while the panel was hidden.
  void showEvent(QShowEvent* event) override;

 private:
  void readControls();
  void writeControls();
  SpectrumFigure figure() const;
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
