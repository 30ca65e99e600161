// One band spectrum from its sticks, for the window and the batch command alike.
#include "appcore/band_spectrum_job.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "model/file_extension.h"
#include "model/number_text.h"
#include "model/replacing_file.h"
#include "render/field_parse.h"
#include "render/qpainter_surface.h"
#include "spectra/agreement.h"
#include "spectra/spectrum_csv.h"

namespace nmv {

// The first matching case sets the range. For a measurement from 400.3 to 3999.7 at step 1 the
// grid is 401..3999; a range taken from a measurement whose last x is not above its first fails
// the check at the end.
void ChooseBandRange(BroadeningSettings& s, const BandSpectrumJob& job,
                     const std::vector<Stick>& sticks, const ExperimentalSpectrum* experiment) {
  if (job.rangeFrom && job.rangeTo) {
    s.from = *job.rangeFrom;
    s.to = *job.rangeTo;
  } else if (experiment && !experiment->x.empty()) {
    s.from = std::ceil(experiment->x.front() / s.step) * s.step;
    s.to = std::floor(experiment->x.back() / s.step) * s.step;
  } else if (!sticks.empty()) {
    double lo = INFINITY, hi = -INFINITY;
    // Only the extreme frequencies matter; the sticks' strengths and weights play no part in the
    // range.
    for (const Stick& st : sticks) lo = std::min(lo, st.freq), hi = std::max(hi, st.freq);
    // While fitting, the bands move over the fit's interval: the grid covers them everywhere.
    const double sLo = job.fit ? job.fitLo : s.scale, sHi = job.fit ? job.fitHi : s.scale;
    // Both products are compared because a negative frequency reverses their order. For sticks at
    // 500..3000 cm-1, FWHM 10, step 1 and a fit over 0.94..1.02: from = floor(470 - 100) = 370, to
    // = ceil(3060 + 100) = 3160.
    s.from = std::floor((std::min(lo * sLo, lo * sHi) - 10 * s.fwhm) / s.step) * s.step;
    s.to = std::ceil((std::max(hi * sLo, hi * sHi) + 10 * s.fwhm) / s.step) * s.step;
    // The clamp applies only when every stick is positive; bands 10 FWHM below the lowest stick
    // are cut at 0.
    if (lo > 0) s.from = std::max(s.from, 0.0);
  } else {
    s.from = 0;
    s.to = 4000;
  }
  // Written as a negation so that a NaN bound fails as well. The path prefix is added only when
  // the range came from the measurement.
  if (!(s.to > s.from))
    throw std::runtime_error(
        (experiment && !(job.rangeFrom && job.rangeTo) ? experiment->path + ": " : "") +
        "the measured spectrum covers less than one step");
}

// The order matters: the grid must exist before the measurement is resampled, and the fit reads
// experimentCompared. The fitted scale is stored in s before BroadenSticks, so the curve and the
// figure's stick positions use it.
BandSpectrumResult RunBandSpectrumJob(const BandSpectrumJob& job, std::vector<Stick> sticks,
                                      std::vector<int> stickConformer,
                                      const ExperimentalSpectrum* experiment) {
  if (job.fit && !experiment) throw std::runtime_error("open a measured spectrum first");
  BandSpectrumResult r;
  r.settings = job.settings;
  r.sticks = std::move(sticks);
  r.stickConformer = std::move(stickConformer);
  BroadeningSettings& s = r.settings;
  ChooseBandRange(s, job, r.sticks, experiment);
  r.grid = GridOf(s);
  if (experiment) {
    r.experimentAsGiven = ResampleLinear(experiment->x, experiment->y, r.grid);
    r.experimentCompared = ResampleLinear(experiment->x, ComparableOrdinate(*experiment), r.grid);
    r.experimentUnits = experiment->yUnits;
  }
  if (job.fit) {
    const ScaleFit fit = FitScaleFactor(r.sticks, s, r.experimentCompared, job.fitLo, job.fitHi);
    // Zero evaluations mean every resampled point in the range was undefined, so no fitted value
    // exists.
    if (fit.evaluations == 0)
      throw std::runtime_error(experiment->path +
                               ": the measured spectrum covers no point of the range; no scale "
                               "factor can be fitted");
    s.scale = fit.scale;
  }
  r.curve = BroadenSticks(r.sticks, s);
  if (experiment) r.overlap = DefinedOverlap(r.curve, r.experimentCompared);
  return r;
}

// The sticks are divided by their largest |strength x weight| and multiplied by the curve's peak,
// or by 1 when the curve is flat. For a curve peak of 50 and sticks of 200 and 100 (weight 1),
// they are drawn at 50 and 25. Only the first stick of selectedMode is highlighted.
SpectrumFigure BandSpectrumFigure(const BandSpectrumResult& r, const std::string& source,
                                  int selectedMode, bool reversed) {
  const SpectrumKindInfo& info = InfoOf(r.settings.kind);
  SpectrumFigure f;
  f.title = std::string(info.name) + " spectrum" + (source.empty() ? "" : " of " + source);
  f.yLabel = r.curveLabel.empty() ? std::string(info.curveLabel) : r.curveLabel;
  f.reversed = reversed;
  // With an empty grid the figure has only its title and labels: no range, sticks or curves.
  if (r.grid.empty()) return f;
  f.xFrom = r.grid.front();
  f.xTo = r.grid.back();
  double top = 0;
  for (double v : r.curve) top = std::max(top, std::fabs(v));
  double stickTop = 0;
  for (const Stick& st : r.sticks)
    stickTop = std::max(stickTop, std::fabs(st.strength * st.weight));
  const double ref = top > 0 ? top : 1;
  for (const Stick& st : r.sticks) {
    if (selectedMode > 0 && st.mode == selectedMode && f.sticks.selected < 0)
      f.sticks.selected = static_cast<int>(f.sticks.x.size());
    // Sticks are placed at the scaled frequency, the same position the broadened curve uses.
    f.sticks.x.push_back(r.settings.scale * st.freq);
    f.sticks.y.push_back(stickTop > 0 ? st.strength * st.weight / stickTop * ref : 0);
  }
  f.sticks.label = "sticks (scaled to the curve)";
  f.sticks.colour = kFigurePalette.sticks;
  if (!r.experimentCompared.empty()) {
    double expTop = 0;
    // NaN points, outside the measurement, are skipped when finding its peak; they stay NaN in the
    // scaled copy.
    for (double v : r.experimentCompared)
      if (!std::isnan(v)) expTop = std::max(expTop, std::fabs(v));
    FigureCurve e{r.grid, r.experimentCompared, kFigurePalette.measurement, 1,
                  "experiment (scaled to the curve)"};
    for (double& v : e.y) v = expTop > 0 ? v / expTop * ref : v;
    f.curves.push_back(std::move(e));
  }
  f.curves.push_back({r.grid, r.curve, kFigurePalette.curve, 2, "computed"});
  f.notes.push_back("scale factor " + FormatFixed(r.settings.scale, 5));
  if (r.overlap) f.notes.push_back("overlap " + FormatFixed(*r.overlap, 4));
  f.notes.push_back(
      std::string(r.settings.shape == LineShape::Lorentzian ? "Lorentzian" : "Gaussian") +
      ", FWHM " + MessageNumber(r.settings.fwhm) + " cm-1");
  return f;
}

std::string BandSpectrumCsv(const BandSpectrumResult& r) {
  return SpectrumCsvText({r.settings.kind, r.grid, r.curve, r.experimentAsGiven, r.experimentUnits,
                          r.sticks, r.stickConformer, r.settings.scale, r.curveLabel,
                          r.stickLabel});
}

bool IsBandSpectrumFileName(const std::string& path) {
  const std::string e = LowerCaseExtension(path);
  return e == ".csv" || e == ".svg" || e == ".pdf" || e == ".png";
}

void WriteBandSpectrum(const std::string& path, const BandSpectrumResult& r,
                       const SpectrumFigure& figure, int width, int height, double dpi) {
  const std::string ext = LowerCaseExtension(path);
  // CSV returns before EnsureGuiApplication, so writing it needs no GUI application.
  if (ext == ".csv") {
    const std::string text = BandSpectrumCsv(r);
    WriteBytesReplacing(path, std::vector<uint8_t>(text.begin(), text.end()));
    return;
  }
  // Unknown extensions throw here, before a GUI application is started and before anything is
  // written.
  if (!IsBandSpectrumFileName(path))
    throw std::runtime_error("cannot tell the format of " + path +
                             "; use .csv, .svg, .pdf or .png");
  EnsureGuiApplication();
  if (ext == ".png") {
    WriteBytesReplacing(path, DrawPngPicture(width, height, dpi, [&](DrawingSurface& s) {
                          DrawSpectrumFigure(s, figure);
                        }));
  } else {
    WriteBytesReplacing(
        path,
        DrawVectorPicture(ext == ".svg" ? VectorFormat::Svg : VectorFormat::Pdf, width, height,
                          figure.title, [&](DrawingSurface& s) { DrawSpectrumFigure(s, figure); }));
  }
}

void CheckStrengthsDrawable(const ModeStrengths& strengths) {
  // The imaginary-frequency message wins only when no stick survived and some modes were dropped
  // as imaginary. Empty sticks otherwise fall through, since none_of is true on an empty range.
  if (strengths.sticks.empty() && strengths.imaginaryCount > 0)
    throw std::runtime_error("every mode with a value has an imaginary frequency");
  if (std::none_of(strengths.sticks.begin(), strengths.sticks.end(),
                   [](const Stick& st) { return st.strength != 0; }))
    throw std::runtime_error("the file gives no " + strengths.source + " for any mode: no " +
                             InfoOf(strengths.kind).name + " spectrum can be drawn from it");
}

// The step is fixed at 1 and no range is given, so ChooseBandRange picks the measurement's range
// or the bands'.
BandSpectrumJob JobOf(const BandSpectrumPanelState& state, bool fit) {
  BandSpectrumJob job;
  job.settings.kind = state.kind;
  job.settings.shape = state.shape;
  job.settings.fwhm = state.fwhm;
  job.settings.scale = state.scale;
  job.settings.step = 1;
  job.fit = fit;
  job.fitLo = state.fitLo;
  job.fitHi = state.fitHi;
  return job;
}

BandSpectrumPanelView ComputeBandSpectrumView(const MoleculeModel& model,
                                              const TspectraformState& chooser,
                                              const BandSpectrumPanelState& state,
                                              const ExperimentalSpectrum* experiment, bool fit) {
  BandSpectrumPanelView v;
  try {
    if (model.AtomCount <= 0 || model.ModeCount <= 0) throw std::runtime_error("no modes loaded");
    v.strengths = StrengthsOf(model, chooser, state.kind);
    CheckStrengthsDrawable(v.strengths);
    // Model warnings come first, then the measurement's, joined with "; ".
    for (const std::string& w : v.strengths.warnings)
      v.message += (v.message.empty() ? "" : "; ") + w;
    if (experiment)
      for (const std::string& w : experiment->warnings)
        v.message += (v.message.empty() ? "" : "; ") + w;
    // Only the base part is assigned, so the strengths and message already set in v survive. The
    // sticks are passed as a copy, so v.strengths keeps its own.
    static_cast<BandSpectrumResult&>(v) =
        RunBandSpectrumJob(JobOf(state, fit), v.strengths.sticks, {}, experiment);
  } catch (const std::exception& e) {
    // Any failure discards the partial result and warnings, keeping only the panel's settings and
    // the error text.
    v = BandSpectrumPanelView{};
    v.settings = JobOf(state).settings;
    v.message = e.what();
  }
  return v;
}

}  // namespace nmv
