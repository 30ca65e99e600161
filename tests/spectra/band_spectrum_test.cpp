// Band spectra: line shapes against their closed forms, strengths from models, real Gaussian
// VCD and ROA outputs.
#include "spectra/band_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "load/load_pipeline.h"
#include "readers/load_context.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

struct Peak {
  double height = 0, at = 0, area = 0, left = 0, right = 0;  // left/right: half-height points
};

// Height and place of the maximum, trapezoid area, and the half-height crossings (linear
// interpolation) of a sampled curve.
Peak measure(const std::vector<double>& x, const std::vector<double>& y) {
  Peak p;
  std::size_t top = 0;
  for (std::size_t j = 0; j < y.size(); ++j) {
    if (y[j] > y[top]) top = j;
    if (j > 0) p.area += 0.5 * (y[j] + y[j - 1]) * (x[j] - x[j - 1]);
  }
  p.height = y[top];
  p.at = x[top];
  const double half = 0.5 * p.height;
  for (std::size_t j = top; j > 0; --j)
    if (y[j - 1] < half) {
      p.left = x[j - 1] + (half - y[j - 1]) / (y[j] - y[j - 1]) * (x[j] - x[j - 1]);
      break;
    }
  for (std::size_t j = top; j + 1 < y.size(); ++j)
    if (y[j + 1] < half) {
      p.right = x[j] + (y[j] - half) / (y[j] - y[j + 1]) * (x[j + 1] - x[j]);
      break;
    }
  return p;
}

TEST(BandSpectrum, OneBandHasTheHeightAreaAndWidthOfItsLineShape) {
  const std::vector<Stick> one = {{1, 1000.0, 100.0, 1.0}};
  BroadeningSettings s;
  s.kind = SpectrumKind::Dipole;  // the strength itself: no frequency factor
  s.fwhm = 10;
  s.from = 800;
  s.to = 1200;
  s.step = 0.01;
  const auto x = GridOf(s);
  ASSERT_EQ(x.size(), 40001u);
  ASSERT_DOUBLE_EQ(x.back(), 1200.0);

  s.shape = LineShape::Lorentzian;
  Peak p = measure(x, BroadenSticks(one, s));
  EXPECT_NEAR(p.height, 100 * 2 / (std::numbers::pi * 10), 1e-9);
  EXPECT_DOUBLE_EQ(p.at, 1000.0);
  EXPECT_NEAR(p.left, 995.0, 1e-4);
  EXPECT_NEAR(p.right, 1005.0, 1e-4);
  // Within +-200 cm-1 of the centre a Lorentzian of half width 5 holds 2/pi atan(40) of its area.
  EXPECT_NEAR(p.area, 100 * 2 / std::numbers::pi * std::atan(40.0), 1e-4);

  s.shape = LineShape::Gaussian;
  p = measure(x, BroadenSticks(one, s));
  const double sigma = 10 / (2 * std::sqrt(2 * std::log(2.0)));
  EXPECT_NEAR(p.height, 100 / (sigma * std::sqrt(2 * std::numbers::pi)), 1e-9);
  EXPECT_NEAR(p.left, 995.0, 1e-4);
  EXPECT_NEAR(p.right, 1005.0, 1e-4);
  EXPECT_NEAR(p.area, 100.0, 1e-6);

  // The scale factor moves the band, not its shape.
  s.scale = 0.97;
  p = measure(x, BroadenSticks(one, s));
  EXPECT_NEAR(p.at, 970.0, 1e-9);
  EXPECT_NEAR(p.right - p.left, 10.0, 1e-4);
}

TEST(BandSpectrum, IrAndVcdCurvesUseTheStandardConversions) {
  // D = 100e-40 esu^2 cm^2 at 1000 cm-1: epsilon at the peak = 1000 / 9.184e-39 * D * f(0), with
  // f(0) = 2 / (pi FWHM) in cm; R = 100e-44 esu^2 cm^2 likewise with 2.296e-39.
  const std::vector<Stick> one = {{1, 1000.0, 100.0, 1.0}};
  BroadeningSettings s;
  s.fwhm = 8;
  s.from = 990;
  s.to = 1010;
  s.step = 0.5;
  const double f0 = 2 / (std::numbers::pi * 8);
  s.kind = SpectrumKind::Ir;
  EXPECT_NEAR(BroadenSticks(one, s)[20], 1000 / 9.184e-39 * 100e-40 * f0, 1e-9);
  s.kind = SpectrumKind::Vcd;
  EXPECT_NEAR(BroadenSticks(one, s)[20], 1000 / 2.296e-39 * 100e-44 * f0, 1e-12);
  // A stick's weight scales its band.
  const std::vector<Stick> half = {{1, 1000.0, 100.0, 0.5}};
  EXPECT_NEAR(BroadenSticks(half, s)[20], 0.5 * 1000 / 2.296e-39 * 100e-44 * f0, 1e-12);
}

TEST(BandSpectrum, BadSettingsAreRefused) {
  struct Case {
    double from, to, step, fwhm, scale;
  } cases[] = {
      {0, 100, 0, 10, 1}, {0, 100, -1, 10, 1}, {100, 0, 1, 10, 1},
      {0, 100, 1, 0, 1},  {0, 100, 1, 10, 0},  {0, 1e9, 1e-3, 10, 1},
  };
  for (const Case& c : cases) {
    BroadeningSettings s;
    s.from = c.from, s.to = c.to, s.step = c.step, s.fwhm = c.fwhm, s.scale = c.scale;
    EXPECT_THROW(GridOf(s), std::invalid_argument) << c.from << ":" << c.to << " " << c.step;
  }
}

MoleculeModel modelWithModes(const std::vector<float>& freq) {
  MoleculeModel m;
  AllocateModel(m, 2, static_cast<int64_t>(freq.size()));
  m.AtomCount = 2;
  m.ModeCount = static_cast<int32_t>(freq.size());
  for (std::size_t k = 0; k < freq.size(); ++k) m.Freq[k + 1] = freq[k];
  return m;
}

TEST(BandSpectrum, StrengthsLeaveOutUnknownImaginaryAndTrivialModes) {
  MoleculeModel m = modelWithModes({0.03f, -120.0f, 800.0f, 1200.0f, 1500.0f});
  m.DipStrength[2] = 0.1f;
  m.DipStrength[3] = 0.5f;  // D^2
  m.DipStrength[4] = std::numeric_limits<float>::quiet_NaN();
  m.DipStrength[5] = 0.25f;
  m.RotStrength[3] = -2e-8f;
  const TspectraformState chooser;

  const ModeStrengths ir = StrengthsOf(m, chooser, SpectrumKind::Ir);
  ASSERT_EQ(ir.sticks.size(), 2u);
  EXPECT_EQ(ir.sticks[0].mode, 3);
  EXPECT_NEAR(ir.sticks[0].strength, 5000.0, 1e-3);  // 0.5 D^2 = 5000e-40 esu^2 cm^2
  EXPECT_EQ(ir.sticks[1].mode, 5);
  EXPECT_EQ(ir.unknownCount, 1);
  EXPECT_EQ(ir.imaginaryCount, 1);
  ASSERT_EQ(ir.warnings.size(), 2u);
  EXPECT_NE(ir.warnings[0].find("1 mode(s) left out"), std::string::npos) << ir.warnings[0];

  const ModeStrengths all = StrengthsOf(m, chooser, SpectrumKind::Ir, true);
  ASSERT_EQ(all.sticks.size(), 3u);
  EXPECT_EQ(all.sticks[0].mode, 2);
  EXPECT_EQ(all.imaginaryCount, 0);

  const ModeStrengths vcd = StrengthsOf(m, chooser, SpectrumKind::Vcd);
  ASSERT_EQ(vcd.sticks.size(), 3u);                 // R is known for mode 4
  EXPECT_NEAR(vcd.sticks[0].strength, -2.0, 1e-6);  // -2e-8 D^2 = -2e-44 esu^2 cm^2

  EXPECT_THROW(StrengthsOf(m, chooser, SpectrumKind::Roa), std::runtime_error);
}

// ---- Real Gaussian 09 outputs ----------------------------------------------------------------

bool loadCorpus(const std::string& name, MoleculeModel& m, TspectraformState& chooser) {
  const std::string dir = test::CorpusDir();
  if (dir.empty()) return false;
  TForm2State form;
  form.CheckedFormat = InputFormatId::Gaussian09;
  CollectingDialog user;
  test::TempDir out;
  LoadOptions options;
  options.outputDir = out.path();
  const LoadOutcome r = LoadAndReport(dir + "/" + name, m, form, chooser, user, options);
  EXPECT_TRUE(r.loaded) << name;
  return r.loaded;
}

TEST(BandSpectrumCorpus, FormaldehydeVcdGivesTheFilesStrengthsAndNoCircularDichroism) {
  MoleculeModel m;
  TspectraformState chooser;
  if (!loadCorpus("g09_formaldehyde_vcd.out", m, chooser))
    GTEST_SKIP() << "corpus file g09_formaldehyde_vcd.out is absent";
  // The file's "Frequencies --" and "Dip. str." rows (1e-40 esu^2 cm^2).
  const double freq[] = {1279.9047, 1337.9260, 1548.4195, 1717.9022, 3288.8988, 3411.2493};
  const double dip[] = {34.3912, 35.4573, 130.0129, 24.4844, 11.6225, 78.7203};
  const ModeStrengths ir = StrengthsOf(m, chooser, SpectrumKind::Ir);
  ASSERT_EQ(ir.sticks.size(), 6u);
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(ir.sticks[k].freq, freq[k], 1e-3) << k;
    EXPECT_NEAR(ir.sticks[k].strength, dip[k], 1e-3) << k;
  }
  BroadeningSettings s;
  s.from = 1000;
  s.to = 3600;
  s.fwhm = 10;
  const std::vector<double> eps = BroadenSticks(ir.sticks, s);
  // epsilon grows with nu * D: mode 6 (3411.25 cm-1, D 78.72) tops mode 3 (1548.42, D 130.01).
  const Peak p = measure(GridOf(s), eps);
  EXPECT_NEAR(p.at, 3411.0, 1.0);
  EXPECT_NEAR(p.height, 3411.2493 / 9.184e-39 * 78.7203e-40 * 2 / (std::numbers::pi * 10),
              0.01 * p.height);
  // Formaldehyde is achiral: every rotatory strength is printed as +-0.0000.
  s.kind = SpectrumKind::Vcd;
  const ModeStrengths vcd = StrengthsOf(m, chooser, SpectrumKind::Vcd);
  ASSERT_EQ(vcd.sticks.size(), 6u);
  for (double v : BroadenSticks(vcd.sticks, s)) ASSERT_EQ(v, 0.0);
}

TEST(BandSpectrumCorpus, FormaldehydeRoaTakesTheChosenRoaRow) {
  MoleculeModel m;
  TspectraformState chooser;
  if (!loadCorpus("g09_formaldehyde_roa.out", m, chooser))
    GTEST_SKIP() << "corpus file g09_formaldehyde_roa.out is absent";
  const ModeStrengths roa = StrengthsOf(m, chooser, SpectrumKind::Roa);
  ASSERT_EQ(roa.sticks.size(), 6u);
  for (const Stick& st : roa.sticks) EXPECT_EQ(st.strength, 0.0) << st.mode;
  EXPECT_NEAR(roa.sticks[5].freq, 3411.2493, 1e-3);
  // Without an ROA row among the chosen spectra there is no ROA spectrum to draw.
  chooser.Edit[7] = "CID1        --";
  chooser.Edit[8] = "CID1        --";
  EXPECT_THROW(StrengthsOf(m, chooser, SpectrumKind::Roa), std::runtime_error);
}

// An ROA job prints no Raman activity row: raman takes the first chosen Raman row, and says so;
// a job with activities keeps them.
TEST(BandSpectrumCorpus, RamanOfAnRoaJobTakesTheFirstChosenRamanRow) {
  MoleculeModel m;
  TspectraformState chooser;
  if (!loadCorpus("g09_formaldehyde_roa.out", m, chooser))
    GTEST_SKIP() << "corpus file g09_formaldehyde_roa.out is absent";
  // The file's "Raman1 Fr= 1--" row.
  const double raman1[] = {0.272, 24.729, 101.257, 5.946, 479.880, 166.808};
  const ModeStrengths raman = StrengthsOf(m, chooser, SpectrumKind::Raman);
  ASSERT_EQ(raman.sticks.size(), 6u);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(raman.sticks[k].strength, raman1[k], 1e-4) << k;
  EXPECT_EQ(raman.row, "Raman1 Fr= 1--");
  EXPECT_EQ(raman.source, "Raman (Raman1 Fr= 1--)");
  EXPECT_EQ(StrengthsOf(m, chooser, SpectrumKind::Roa).row, "ROA1   Fr= 1--");

  MoleculeModel v;
  TspectraformState vChooser;
  ASSERT_TRUE(loadCorpus("g09_formaldehyde_vcd.out", v, vChooser));
  const ModeStrengths activities = StrengthsOf(v, vChooser, SpectrumKind::Raman);
  EXPECT_EQ(activities.row, "");
  EXPECT_EQ(activities.source, "Raman activity");
}

}  // namespace
}  // namespace nmv
