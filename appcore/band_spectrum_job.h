// One band spectrum from its sticks: the range, the grid, the measured spectrum resampled onto
// it, the scale-factor fit, the overlap, the figure and the files. The band spectrum window and
// `nmv spectrum` both run it, so they show and write the same numbers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/form_state.h"
#include "model/molecule_model.h"
#include "render/spectrum_figure.h"
#include "spectra/band_spectrum.h"
#include "spectra/experiment_file.h"

namespace nmv {

// What the user asked for.
struct BandSpectrumJob {
  BroadeningSettings settings;               // kind, shape, FWHM, scale, step; the run sets from/to
  std::optional<double> rangeFrom, rangeTo;  // a given range in cm-1 (both or neither)
  bool fit = false;                          // fit the scale factor to the measurement
  double fitLo = 0.94, fitHi = 1.02;         // the factors the fit may try
};

// What the job computed.
struct BandSpectrumResult {
  BroadeningSettings settings;      // as drawn: the range, and the scale (the fitted one)
  std::vector<Stick> sticks;        // weights set
  std::vector<int> stickConformer;  // 1-based file of each stick (empty: all 1)
  std::vector<double> grid, curve;
  std::vector<double> experimentAsGiven;   // the measurement on the grid, NaN outside
  std::vector<double> experimentCompared;  // the same in the curve's sense (absorbance-like)
  std::string experimentUnits;
  std::optional<double> overlap;  // with a measurement, when both curves are non-zero somewhere
  std::string curveLabel, stickLabel;  // set by the caller when not the kind's; "" otherwise
};

// The refusal of sticks that give no spectrum, the same in the window and `nmv spectrum`: a
// curve of zeros would look like a result. Throws std::runtime_error "every mode with a value
// has an imaginary frequency" when only left-out imaginary modes had values, and "the file gives
// no SOURCE for any mode: no KIND spectrum can be drawn from it" when no stick is non-zero.
void CheckStrengthsDrawable(const ModeStrengths& strengths);

// The range of the grid: the given one; else the measurement's, rounded inward to whole steps;
// else the sticks and 10 FWHM around them at every scale the job may use (the fit's interval
// when fitting), rounded outward to whole steps and not below 0 unless a stick lies below 0;
// else 0..4000. Throws std::runtime_error when the measurement covers less than one step.
void ChooseBandRange(BroadeningSettings& settings, const BandSpectrumJob& job,
                     const std::vector<Stick>& sticks, const ExperimentalSpectrum* experiment);

// Runs the job on `sticks` (and `experiment`, may be null): range, grid, resampling, then the
// fit when asked (it needs the measurement), the curve and the overlap. Throws what
// ChooseBandRange, GridOf and FitScaleFactor throw, and std::runtime_error for a fit without a
// measurement.
BandSpectrumResult RunBandSpectrumJob(const BandSpectrumJob& job, std::vector<Stick> sticks,
                                      std::vector<int> stickConformer,
                                      const ExperimentalSpectrum* experiment);

// The figure: the curve, the measurement and the sticks scaled so their largest value matches
// the curve's (the figure compares shapes, the CSV keeps the numbers), the scale factor, the
// overlap and the line shape as notes. The title names `source` (a file name or "N
// conformers"; "" for none); the stick of `selectedMode` (0: none) is highlighted.
SpectrumFigure BandSpectrumFigure(const BandSpectrumResult& result, const std::string& source,
                                  int selectedMode = 0, bool reversed = false);

// The CSV text of SpectrumCsvText for the result.
std::string BandSpectrumCsv(const BandSpectrumResult& result);

// True for the names WriteBandSpectrum can write: .csv, .svg, .pdf, .png in any case.
bool IsBandSpectrumFileName(const std::string& path);

// Writes the CSV, or the figure of width x height pixels at 96 per inch as .svg or .pdf, or as
// .png at `dpi` dots per inch (see DrawPngPicture), chosen by the extension; the file is
// replaced whole. Throws std::runtime_error for another extension (nothing is written) and what
// the writers throw.
void WriteBandSpectrum(const std::string& path, const BandSpectrumResult& result,
                       const SpectrumFigure& figure, int width, int height, double dpi = 300);

// The band spectrum window's controls.
struct BandSpectrumPanelState {
  SpectrumKind kind = SpectrumKind::Ir;
  LineShape shape = LineShape::Lorentzian;
  double fwhm = 10;  // cm-1
  double scale = 1;
  double fitLo = 0.94, fitHi = 1.02;
  std::string experimentPath;  // "" for none
  std::string source;          // the loaded file's name for the figure's title, "" for none
};

// What the window shows: the job's result, the model's sticks, and why nothing is shown or a
// warning.
struct BandSpectrumPanelView : BandSpectrumResult {
  ModeStrengths strengths;
  std::string message;
};

// The job of the window's controls: a grid of 1 cm-1 over the measurement's range or the bands'.
BandSpectrumJob JobOf(const BandSpectrumPanelState& state, bool fit = false);

// The window's spectrum of the loaded model (with the chooser's Gaussian columns) and the
// measurement (may be null), fitted when `fit`. Errors, and strengths CheckStrengthsDrawable
// refuses, end up in `message` with nothing else shown.
BandSpectrumPanelView ComputeBandSpectrumView(const MoleculeModel& model,
                                              const TspectraformState& chooser,
                                              const BandSpectrumPanelState& state,
                                              const ExperimentalSpectrum* experiment,
                                              bool fit = false);

}  // namespace nmv
