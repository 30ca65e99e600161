// The band-spectrum job: how it chooses the range, fits, and builds the figure.
#include "appcore/band_spectrum_job.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace nmv {
namespace {

// Modes are numbered from 1 in the order given, with strength 10 times the mode number, so the
// last stick is always the strongest; sticks({1000, 1600}) gives strengths 10 and 20, and every
// fourth field is 1.
std::vector<Stick> sticks(std::initializer_list<double> freqs) {
  std::vector<Stick> out;
  int mode = 0;
  for (double f : freqs) out.push_back({++mode, f, 10.0 * mode, 1});
  return out;
}

// Points every 0.7 cm-1 from `from`, all of value 1; the 1e-9 lets `to` in when the summed x lands
// a hair above it. measured(400.2, 400.8) holds the single point 400.2.
ExperimentalSpectrum measured(double from, double to) {
  ExperimentalSpectrum e;
  for (double x = from; x <= to + 1e-9; x += 0.7) {
    e.x.push_back(x);
    e.y.push_back(1);
  }
  return e;
}

// from and to are what ChooseBandRange must leave in the settings.
struct RangeCase {
  const char* name;
  BandSpectrumJob job;
  std::vector<Stick> sticks;
  std::optional<ExperimentalSpectrum> experiment;
  double from, to;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.name;
}

// Names each instantiated test after its case, so every name must be unique and a valid
// identifier.
std::string caseName(const ::testing::TestParamInfo<RangeCase>& info) {
  return info.param.name;
}

class BandRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(BandRange, FollowsTheGivenRangeTheMeasurementOrTheSticks) {
  const RangeCase& c = GetParam();
  BroadeningSettings s = c.job.settings;
  // Works on a copy of the job's settings; the experiment goes in as a pointer, or as nullptr when
  // the case has none.
  ChooseBandRange(s, c.job, c.sticks, c.experiment ? &*c.experiment : nullptr);
  EXPECT_DOUBLE_EQ(s.from, c.from);
  EXPECT_DOUBLE_EQ(s.to, c.to);
}

// No range of its own, so the range comes from the measurement or the sticks.
BandSpectrumJob job(double step, double scale = 1, bool fit = false) {
  BandSpectrumJob j;
  j.settings.step = step;
  j.settings.scale = scale;
  j.fit = fit;
  return j;
}

// An explicit range that wins over both; in "Given" the measurement at 10..20 is ignored.
BandSpectrumJob given(double from, double to) {
  BandSpectrumJob j;
  j.rangeFrom = from;
  j.rangeTo = to;
  return j;
}

// Worked numbers with the 10 cm-1 FWHM: 1000.5 - 100 = 900.5 floors to 900, and 1600.2 + 100 =
// 1700.2 ceils to 1701, or 1704 on a step of 4; scaled by 0.9, 900 - 100 = 800 and 1440 + 100 =
// 1540; the fit case's 840 and 1732 equal 1000 x 0.94 - 100 and 1600 x 1.02 + 100; 50 - 100 clamps
// to 0, but a stick at -50 allows -150.
INSTANTIATE_TEST_SUITE_P(
    Cases, BandRange,
    ::testing::Values(
        RangeCase{"Given", given(600, 700), sticks({1000}), measured(10, 20), 600, 700},
        // The measurement's range, rounded inward to whole steps.
        RangeCase{"MeasurementStep1", job(1), sticks({1000}), measured(400.2, 1800.9), 401, 1800},
        RangeCase{"MeasurementStep5", job(5), sticks({1000}), measured(400.2, 1800.9), 405, 1800},
        // The sticks and 10 FWHM around them, rounded outward.
        RangeCase{"Sticks", job(1), sticks({1000.5, 1600.2}), std::nullopt, 900, 1701},
        RangeCase{"SticksStep4", job(4), sticks({1000.5, 1600.2}), std::nullopt, 900, 1704},
        RangeCase{"SticksScaled", job(1, 0.9), sticks({1000, 1600}), std::nullopt, 800, 1540},
        // While fitting, the range covers the bands at every factor the fit tries.
        RangeCase{"SticksFitInterval", job(1, 1, true), sticks({1000, 1600}), std::nullopt, 840,
                  1732},
        // Not below 0 unless a stick is (imaginary modes kept).
        RangeCase{"NotBelowZero", job(1), sticks({50}), std::nullopt, 0, 150},
        RangeCase{"ImaginaryBelowZero", job(1), sticks({-50, 100}), std::nullopt, -150, 200},
        RangeCase{"NothingAtAll", job(1), {}, std::nullopt, 0, 4000}),
    caseName);

TEST(BandSpectrumJob, AMeasurementShorterThanAStepIsRefused) {
  BroadeningSettings s;
  const ExperimentalSpectrum e = measured(400.2, 400.8);
  EXPECT_THROW(ChooseBandRange(s, {}, sticks({1000}), &e), std::runtime_error);
}

TEST(BandSpectrumJob, FitsTheScaleOfItsOwnCurveAndNeedsAMeasurement) {
  BandSpectrumJob truth = given(800, 1800);
  truth.settings.scale = 0.97;
  // The truth curve at scale 0.97 becomes the measurement, so the fit should recover 0.97 with an
  // overlap of 1.
  const BandSpectrumResult t = RunBandSpectrumJob(truth, sticks({1000, 1250, 1600}), {}, nullptr);
  ExperimentalSpectrum e;
  e.x = t.grid;
  e.y = t.curve;
  BandSpectrumJob fit;
  fit.fit = true;
  // A fit with no measurement throws instead of returning a scale.
  EXPECT_THROW(RunBandSpectrumJob(fit, sticks({1000}), {}, nullptr), std::runtime_error);
  const BandSpectrumResult r = RunBandSpectrumJob(fit, sticks({1000, 1250, 1600}), {}, &e);
  EXPECT_NEAR(r.settings.scale, 0.97, 1e-4);
  ASSERT_TRUE(r.overlap.has_value());
  EXPECT_NEAR(*r.overlap, 1.0, 1e-6);
  // The fitted grid takes the measurement's own span, 800 to 1800.
  EXPECT_EQ(r.grid.front(), 800);
  EXPECT_EQ(r.grid.back(), 1800);
  EXPECT_EQ(r.experimentAsGiven.size(), r.grid.size());
}

TEST(BandSpectrumJob, FigureScalesTheSticksToTheCurveAndNotesTheFit) {
  const BandSpectrumResult r =
      RunBandSpectrumJob(given(800, 1800), sticks({1000, 1600}), {}, nullptr);
  // Mode 2 is asked for as the selected stick and shows up as index 1; the last argument turns the
  // axis around.
  const SpectrumFigure f = BandSpectrumFigure(r, "x.out", 2, true);
  EXPECT_EQ(f.title, "ir spectrum of x.out");
  EXPECT_TRUE(f.reversed);
  EXPECT_EQ(f.xFrom, 800);
  EXPECT_EQ(f.xTo, 1800);
  double top = 0;
  for (double v : r.curve) top = std::max(top, std::fabs(v));
  ASSERT_EQ(f.sticks.y.size(), 2u);
  // Sticks are scaled so the strongest reaches the curve's highest absolute value; strengths 10
  // and 20 put the first at half that height.
  EXPECT_DOUBLE_EQ(f.sticks.y[1], top);  // the strongest stick reaches the curve's top
  EXPECT_DOUBLE_EQ(f.sticks.y[0], top / 2);
  EXPECT_EQ(f.sticks.selected, 1);
  EXPECT_EQ(f.sticks.colour, kFigurePalette.sticks);  // colours readers with any vision tell apart
  EXPECT_EQ(f.sticks.selectedColour, kFigurePalette.selectedStick);
  EXPECT_EQ(f.curves.back().colour, kFigurePalette.curve);
  EXPECT_EQ(f.notes.front(), "scale factor 1.00000");
  EXPECT_EQ(f.notes.back(), "Lorentzian, FWHM 10 cm-1");
  // With no file name the title drops "of ...", and with no mode nothing is selected.
  EXPECT_EQ(BandSpectrumFigure(r, "").title, "ir spectrum");
  EXPECT_EQ(BandSpectrumFigure(r, "").sticks.selected, -1);
}

TEST(BandSpectrumJob, ThePanelStateAsksForAOneWavenumberGrid) {
  BandSpectrumPanelState p;
  p.kind = SpectrumKind::Vcd;
  p.shape = LineShape::Gaussian;
  p.fwhm = 7;
  p.scale = 0.95;
  p.fitLo = 0.9;
  p.fitHi = 1.1;
  // The second argument asks for a fit; the job gets a 1 cm-1 step and no fixed range.
  const BandSpectrumJob j = JobOf(p, true);
  EXPECT_EQ(j.settings.kind, SpectrumKind::Vcd);
  EXPECT_EQ(j.settings.shape, LineShape::Gaussian);
  EXPECT_EQ(j.settings.fwhm, 7);
  EXPECT_EQ(j.settings.scale, 0.95);
  EXPECT_EQ(j.settings.step, 1);
  EXPECT_TRUE(j.fit);
  EXPECT_EQ(j.fitLo, 0.9);
  EXPECT_EQ(j.fitHi, 1.1);
  EXPECT_FALSE(j.rangeFrom.has_value());
}

TEST(BandSpectrumJob, WritesOnlyTheFormatsItKnows) {
  // The extension check ignores letter case.
  EXPECT_TRUE(IsBandSpectrumFileName("a.CSV"));
  EXPECT_TRUE(IsBandSpectrumFileName("a.svg"));
  EXPECT_TRUE(IsBandSpectrumFileName("a.pdf"));
  EXPECT_TRUE(IsBandSpectrumFileName("a.Png"));
  EXPECT_FALSE(IsBandSpectrumFileName("a.bmp"));
  const BandSpectrumResult r = RunBandSpectrumJob(given(800, 900), sticks({850}), {}, nullptr);
  // A .bmp name is refused with runtime_error.
  EXPECT_THROW(WriteBandSpectrum("/nonexistent/a.bmp", r, BandSpectrumFigure(r, ""), 100, 100),
               std::runtime_error);
}

// Sticks without a strength are refused with one message, in the window as in `nmv spectrum`:
// a curve of zeros would look like a result.
TEST(BandSpectrumJob, StrengthsThatGiveNoSpectrumAreRefusedInTheWindowToo) {
  // Two modes with frequencies but no Raman activity, so the Raman strengths come out empty.
  MoleculeModel m;
  AllocateModel(m, 2, 2);
  m.AtomCount = 2;
  m.ModeCount = 2;
  m.Freq[1] = 500;
  m.Freq[2] = 1500;
  const TspectraformState chooser;
  BandSpectrumPanelState state;
  state.kind = SpectrumKind::Raman;
  const ModeStrengths none = StrengthsOf(m, chooser, SpectrumKind::Raman);
  try {
    CheckStrengthsDrawable(none);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "the file gives no " + none.source +
                                         " for any mode: no raman spectrum can be "
                                         "drawn from it");
    // The panel does not throw: it carries the same message and leaves the grid and curve empty.
    const BandSpectrumPanelView v = ComputeBandSpectrumView(m, chooser, state, nullptr);
    EXPECT_EQ(v.message, e.what());
    EXPECT_TRUE(v.curve.empty());
    EXPECT_TRUE(v.grid.empty());
  }

  // Strengths that count only imaginary modes are refused as well.
  ModeStrengths imaginary;
  imaginary.imaginaryCount = 2;
  EXPECT_THROW(CheckStrengthsDrawable(imaginary), std::runtime_error);

  // A single nonzero activity is enough to draw the curve.
  m.RamanActivity[2] = 3;
  EXPECT_NO_THROW(CheckStrengthsDrawable(StrengthsOf(m, chooser, SpectrumKind::Raman)));
  const BandSpectrumPanelView v = ComputeBandSpectrumView(m, chooser, state, nullptr);
  EXPECT_TRUE(v.message.empty()) << v.message;
  EXPECT_FALSE(v.curve.empty());
}

}  // namespace
}  // namespace nmv
