// The band spectrum panel driven through its controls on the offscreen platform.
#include "ui/band_spectrum_panel.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <cmath>
#include <map>

#include "model/errors.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

// The arrays are 1-based, so index 0 of each table is an unused placeholder; mode 2 starts
// selected.
MoleculeModel threeModes() {
  MoleculeModel m;
  AllocateModel(m, 2, 3);
  m.AtomCount = 2;
  m.ModeCount = 3;
  m.SelectedMode = 2;
  const float freq[] = {0, 1000, 1250, 1600};
  const float dip[] = {0, 0.02f, 0.05f, 0.01f};  // D^2
  // Rotational strengths of both signs make the VCD curve go both below and above zero.
  const float rot[] = {0, 3e-8f, -5e-8f, 1e-8f};
  for (int k = 1; k <= 3; ++k) {
    m.Freq[k] = freq[k];
    m.DipStrength[k] = dip[k];
    m.RotStrength[k] = rot[k];
  }
  return m;
}

// model and chooser are declared before panel, so they exist before the panel is built on them.
// The callback records every mode the panel selects.
struct PanelFixture {
  MoleculeModel model = threeModes();
  TspectraformState chooser;
  std::vector<int> selected;
  BandSpectrumPanel panel{model, chooser, [this](int mode) { selected.push_back(mode); }};
  PanelFixture() {
    panel.resize(900, 500);
    panel.show();
    // Refresh fills View and Picture before any test looks at them.
    panel.Refresh();
  }
};

TEST(BandSpectrumPanel, ControlsChooseTheSpectrumAndClicksSelectModes) {
  PanelFixture f;
  BandSpectrumPanel& p = f.panel;
  ASSERT_FALSE(p.View().grid.empty());
  EXPECT_FALSE(p.Picture().isNull());
  EXPECT_EQ(p.View().strengths.sticks.size(), 3u);
  auto* status = p.findChild<QLabel*>("status");
  EXPECT_TRUE(status->text().startsWith("scale factor 1.0000")) << status->text().toStdString();

  // VCD: the kind box changes the state and the curve takes the signs of R.
  p.findChild<QComboBox*>("kind")->setCurrentIndex(static_cast<int>(SpectrumKind::Vcd));
  EXPECT_EQ(p.State().kind, SpectrumKind::Vcd);
  double lo = 0, hi = 0;
  for (double v : p.View().curve) lo = std::min(lo, v), hi = std::max(hi, v);
  EXPECT_LT(lo, 0);
  EXPECT_GT(hi, 0);
  p.findChild<QDoubleSpinBox*>("fwhm")->setValue(20);
  EXPECT_EQ(p.State().fwhm, 20);

  // Some pixel column of the plot lies on the band of mode 3 (1600 cm-1) and selects it; a
  // click outside the plot selects nothing.
  bool hit = false;
  // Scans pixel columns until a click both reports a hit and selects mode 3.
  for (int x = 0; x < p.PlotArea()->width() && !hit; ++x) {
    f.selected.clear();
    hit = p.ClickAt(x) && f.selected.back() == 3;
  }
  EXPECT_TRUE(hit);
  f.selected.clear();
  // A column left of the plot is no hit and calls back nothing.
  EXPECT_FALSE(p.ClickAt(-5));
  EXPECT_TRUE(f.selected.empty());
}

TEST(BandSpectrumPanel, TooltipsNameTheModeUnderTheMouseAndItsBandCharacter) {
  PanelFixture f;
  // Two bonded atoms: mode 3 stretches the bond, the others do not move.
  f.model.AtomSymbol[1] = " C";
  f.model.AtomSymbol[2] = " O";
  f.model.Coords[2][3] = 1.13f;
  f.model.Neighbours[1][++f.model.NeighbourCount[1]] = 2;
  f.model.Neighbours[2][++f.model.NeighbourCount[2]] = 1;
  f.model.CartDisp[3][3] = -0.4f;
  f.model.CartDisp[6][3] = 0.3f;
  BandSpectrumPanel& p = f.panel;
  std::map<std::string, int> seen;
  for (int x = 0; x < p.PlotArea()->width(); ++x) {
    const std::string tip = p.ToolTipAt(x);
    ++seen[tip];
    // A tooltip is empty exactly where no mode lies under the column.
    EXPECT_EQ(tip.empty(), p.ModeAt(x) == 0) << x;
  }
  EXPECT_GT(seen["Mode 3 (1600.0 cm-1)\nC1-O2 stretch 100 %"], 0);
  EXPECT_GT(seen["Mode 2 (1250.0 cm-1)"], 0);
  EXPECT_GT(seen[""], 0);
  EXPECT_EQ(p.ToolTipAt(-5), "");
}

TEST(BandSpectrumPanel, FitsTheScaleToAMeasurementAndExportsEveryFormat) {
  PanelFixture f;
  BandSpectrumPanel& p = f.panel;
  test::TempDir dir;
  // The measurement: the panel's own IR curve at scale 0.97, written as text.
  BroadeningSettings s;
  s.from = 800;
  s.to = 1800;
  s.scale = 0.97;
  const auto sticks = StrengthsOf(f.model, f.chooser, SpectrumKind::Ir).sticks;
  const auto grid = GridOf(s);
  const auto curve = BroadenSticks(sticks, s);
  std::string text = "nu,A\n";
  for (std::size_t j = 0; j < grid.size(); ++j)
    text += std::to_string(grid[j]) + "," + std::to_string(curve[j] / 1000) + "\n";
  test::WriteFile(dir.file("m.csv"), text);

  // Fitting needs a loaded measurement and throws before one is opened.
  EXPECT_THROW(p.FitScale(), std::runtime_error);
  p.OpenExperiment(dir.file("m.csv"));
  ASSERT_TRUE(p.View().overlap.has_value());
  // Before the fit, the scale differs from the measurement's 0.97, so the overlap stays below 0.9.
  EXPECT_LT(*p.View().overlap, 0.9);
  p.FitScale();
  EXPECT_NEAR(p.State().scale, 0.97, 1e-4);
  EXPECT_NEAR(*p.View().overlap, 1.0, 1e-4);
  EXPECT_NEAR(p.findChild<QDoubleSpinBox*>("scale")->value(), 0.97, 1e-4);

  // A broken measurement is refused and the one shown stays.
  test::WriteFile(dir.file("bad.csv"), "1,2\n2,x\n");
  EXPECT_THROW(p.OpenExperiment(dir.file("bad.csv")), LoadError);
  EXPECT_EQ(p.State().experimentPath, dir.file("m.csv"));

  // Each export is checked by the leading bytes of its format, which the file name's extension
  // selects; an unknown extension such as .bmp throws.
  const std::pair<const char*, std::string> files[] = {{"s.csv", "frequency/cm-1,epsilon"},
                                                       {"s.svg", "<?xml"},
                                                       {"s.pdf", "%PDF-"},
                                                       {"s.png", "\x89PNG"}};
  for (const auto& [name, magic] : files) {
    p.Export(dir.file(name));
    EXPECT_EQ(test::ReadFile(dir.file(name)).substr(0, magic.size()), magic) << name;
  }
  EXPECT_THROW(p.Export(dir.file("s.bmp")), std::runtime_error);
}

}  // namespace
}  // namespace nmv
