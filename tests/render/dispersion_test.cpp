// Geometry dispersion: half-axes of g, G and T, the figures drawn and the refusals.
#include "render/dispersion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/render/test_surface.h"

namespace nmv {
namespace {

using test::OpLog;

// Each Cartesian displacement is multiplied by q before it is squared, so every expected half-axis
// below carries a factor q * q.
const double q = MassWeightFactor;

// Two atoms and four modes: 1000 and 2000 cm-1 and two that G and T leave out (-50 and 0).
MoleculeModel twoAtoms() {
  // Arrays are 1-based: Freq[j] is mode j, and CartDisp[3 * (i - 1) + k][j] is component k of atom
  // i in mode j, so rows 1 to 3 belong to atom 1 and row 5 is atom 2's y.
  MoleculeModel m;
  AllocateModel(m, 2, 4);
  m.AtomCount = 2;
  m.ModeCount = 4;
  // g draws only the selected mode, here the 1000 cm-1 one.
  m.SelectedMode = 1;
  m.InputFormat = 9;
  const float freq[5] = {0, 1000, -50, 0, 2000};
  for (int j = 1; j <= 4; ++j) m.Freq[j] = freq[j];
  // Atom 1: x 1, y 0.5 in mode 1; x 5 in modes 2 and 3; x 2, y 1 in mode 4.
  m.CartDisp[1][1] = 1;
  m.CartDisp[2][1] = 0.5f;
  m.CartDisp[3][1] = 7;  // z never enters
  // Large x displacements in the -50 and 0 cm-1 modes: if G or T took those modes in, atom 1's x
  // half-axis would not match the expected sums.
  m.CartDisp[1][2] = 5;
  m.CartDisp[1][3] = 5;
  // Mode 4 doubles mode 1's x displacement, which gives the factor 4 in the G and T expectations.
  m.CartDisp[1][4] = 2;
  m.CartDisp[2][4] = 1;
  // Atom 2: y 3 in mode 1.
  m.CartDisp[5][1] = 3;
  // Atom 1 sits at (0.5, 0.25) and atom 2 at (-1, 1); Coords[i][1] is x and Coords[i][2] is y.
  m.Coords[1][1] = 0.5f;
  m.Coords[1][2] = 0.25f;
  m.Coords[2][1] = -1;
  m.Coords[2][2] = 1;
  m.AtomSymbol[1] = "C ";
  m.AtomSymbol[2] = "H ";
  m.AtomType[1] = 1;
  m.AtomType[2] = 4;
  return m;
}

// Maps x to 100x + 400 and y to 300 - 100y pixels, so atom 1 at (0.5, 0.25) lands on pixel (450,
// 275).
ViewTransform fitted() {
  ViewTransform vt;
  vt.ScaleX = 100;
  vt.OffsetX = 400;
  vt.ScaleY = -100;
  vt.OffsetY = 300;
  // A stereo pass left behind must not move the figures.
  vt.PassScale = 0.5f;
  vt.StereoOffset = -150;
  return vt;
}

// Turns a sum of squared terms into a drawn half-axis: its square root, scaled by BohrAngstrom.
double axis(double sum) {
  return std::sqrt(sum) * BohrAngstrom;
}

TEST(DispersionHalfAxes, OneModeAndTheSumOverModesOfPositiveFrequency) {
  const MoleculeModel m = twoAtoms();
  // The result is indexed by atom from 1, so two atoms give three entries. Atom 1's x term is (q *
  // 1)² × 219470 / (2 × 1000); atom 2 has no x motion, so its ax is 0.
  const auto g = DispersionHalfAxes(m, 'g', 300 * BoltzmannWavenumber);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_DOUBLE_EQ(g[1].ax, axis(q * q * 219470 / 1000 / 2));
  EXPECT_DOUBLE_EQ(g[1].ay, axis(q * 0.5 * q * 0.5 * 219470 / 1000 / 2));
  EXPECT_DOUBLE_EQ(g[2].ax, 0);
  EXPECT_DOUBLE_EQ(g[2].ay, axis(9 * q * q * 219470 / 1000 / 2));

  // G adds the same term over the 1000 and 2000 cm-1 modes. Atom 2 moves only in mode 1, so its y
  // half-axis equals g's.
  const auto G = DispersionHalfAxes(m, 'G', 300 * BoltzmannWavenumber);
  EXPECT_NEAR(G[1].ax, axis(q * q * (219470.0 / 1000 / 2 + 4 * 219470.0 / 2000 / 2)), 1e-12);
  EXPECT_NEAR(G[1].ay, axis(q * q * (0.25 * 219470.0 / 1000 / 2 + 219470.0 / 2000 / 2)), 1e-12);
  EXPECT_NEAR(G[2].ay, g[2].ay, 1e-12);
}

TEST(DispersionHalfAxes, ThermalSumGrowsWithTheRootOfTemperatureAndTendsToG) {
  const MoleculeModel m = twoAtoms();
  // At 1 K each x is in the thousands, so every weight comes out as exactly 1 and T matches G.
  const auto G = DispersionHalfAxes(m, 'G', 0);
  const auto cold = DispersionHalfAxes(m, 'T', 1 * BoltzmannWavenumber);
  EXPECT_DOUBLE_EQ(cold[1].ax, G[1].ax);
  EXPECT_DOUBLE_EQ(cold[2].ay, G[2].ay);
  const auto warm = DispersionHalfAxes(m, 'T', 300 * BoltzmannWavenumber);
  const double x1 = 1000 / (300 * 0.695), x2 = 2000 / (300 * 0.695);
  const double coth1 = (std::exp(x1) + 1) / (std::exp(x1) - 1);
  const double coth2 = (std::exp(x2) + 1) / (std::exp(x2) - 1);
  EXPECT_NEAR(warm[1].ax,
              axis(q * q * (219470.0 / 1000 / 2 * coth1 + 4 * 219470.0 / 2000 / 2 * coth2)), 1e-12);
  // At high temperature coth(x / 2) tends to 2 / x, which is proportional to T. The squared axis
  // therefore grows with T and the axis with its root, so four times the temperature doubles it.
  const auto hot = DispersionHalfAxes(m, 'T', 1e6 * BoltzmannWavenumber);
  const auto hotter = DispersionHalfAxes(m, 'T', 4e6 * BoltzmannWavenumber);
  EXPECT_NEAR(hotter[1].ax / hot[1].ax, 2.0, 1e-6);
  // Far below any mode's energy the weights are 1, not an overflow.
  const auto frozen = DispersionHalfAxes(m, 'T', 1e-30);
  EXPECT_DOUBLE_EQ(frozen[1].ax, G[1].ax);
}

// Each case must throw RenderError whose message holds the phrase, and no surface call may be
// recorded first. An unreadable or empty temperature is refused even for g. At 1e-30 cm-1, 219470
// / (2ν) grows so large that the figure is refused.
TEST(DrawDispersion, RefusesBeforeDrawingAnything) {
  struct Case {
    char key;
    float freq;
    std::string temperature;
    std::string phrase;
  };
  const Case cases[] = {
      {'g', 0, "300", "mode 1 cannot be drawn: its frequency is 0 cm-1"},
      {'g', -10, "300", "its frequency is -10 cm-1"},
      {'T', 1000, "0", "needs a temperature above 0 K"},
      {'T', 1000, "-5", "needs a temperature above 0 K"},
      {'g', 1000, "abc", "\"Temperature (K):\": 'abc' is not a valid floating point value"},
      {'G', 1000, "", "is not a valid floating point value"},
      {'x', 1000, "300", "Unknown dispersion key 'x'"},
      {'g', 1e-30f, "300", "figure of atom 1 is too large to draw"},
  };
  // Each case gets a fresh model, settings, transform and surface, so one refusal's state cannot
  // carry into the next.
  for (const Case& c : cases) {
    MoleculeModel m = twoAtoms();
    m.Freq[1] = c.freq;
    PlotSettings settings;
    settings.Temperature = c.temperature;
    ViewTransform vt = fitted();
    RecordingSurface s;
    try {
      DrawDispersion(s, m, vt, settings, c.key);
      ADD_FAILURE() << "expected RenderError for " << c.key << " " << c.temperature;
    } catch (const RenderError& e) {
      EXPECT_NE(std::string(e.what()).find(c.phrase), std::string::npos) << e.what();
    }
    EXPECT_TRUE(OpLog(s).empty()) << c.phrase;
  }
}

// G and T do not refuse the non-positive selected mode, while g does; all three calls share one
// surface.
TEST(DrawDispersion, GAndTSkipModesThatAreNotPositive) {
  MoleculeModel m = twoAtoms();
  m.SelectedMode = 2;  // -50 cm-1: only g refuses it
  PlotSettings settings;
  ViewTransform vt = fitted();
  RecordingSurface s;
  EXPECT_NO_THROW(DrawDispersion(s, m, vt, settings, 'G'));
  EXPECT_NO_THROW(DrawDispersion(s, m, vt, settings, 'T'));
  EXPECT_THROW(DrawDispersion(s, m, vt, settings, 'g'), RenderError);
}

TEST(DrawDispersionEllipse, FilledEllipseOrCrossAndOctagon) {
  const MoleculeModel m = twoAtoms();  // atom 1 at (0.5, 0.25)
  const ViewTransform vt = fitted();
  PlotSettings settings;
  RecordingSurface filled;
  filled.SetPenColour(0x123456);
  filled.Clear();
  // Clear keeps the pen colour set before it. The brush takes that colour (1193046 is 0x123456),
  // and the box is the centre (450, 275) plus or minus 100 by 50 pixels for half-axes 1.0 and 0.5.
  DrawDispersionEllipse(filled, m, vt, settings, 1, 1.0, 0.5);
  EXPECT_EQ(OpLog(filled), (std::vector<std::string>{"BrushColour 1193046", "BrushStyle 1",
                                                     "Ellipse 350 325 550 225"}));

  // With filled ellipses off, a cross is drawn along both axes, then an octagon in the same box.
  // Its corners are cut at half of each half-axis: 400 = 450 - 50 and 250 = 275 - 25. Each edge is
  // its own MoveTo and LineTo.
  settings.DispersionEllipses = false;
  RecordingSurface lines;
  DrawDispersionEllipse(lines, m, vt, settings, 1, 1.0, 0.5);
  const std::vector<std::string> expected = {
      "MoveTo 450 225", "LineTo 450 325", "MoveTo 550 275", "LineTo 350 275",  // the cross
      "MoveTo 400 225", "LineTo 500 225", "MoveTo 500 225", "LineTo 550 250",
      "MoveTo 550 250", "LineTo 550 300", "MoveTo 550 300", "LineTo 500 325",
      "MoveTo 500 325", "LineTo 400 325", "MoveTo 400 325", "LineTo 350 300",
      "MoveTo 350 300", "LineTo 350 250", "MoveTo 350 250", "LineTo 400 225"};
  EXPECT_EQ(OpLog(lines), expected);
}

TEST(DrawDispersion, OneModeInYellowInAtomOrder) {
  const MoleculeModel m = twoAtoms();
  PlotSettings settings;
  ViewTransform vt = fitted();
  RecordingSurface s;
  DrawDispersion(s, m, vt, settings, 'g');
  // The draw fills in PictureWidth and PictureHeight.
  EXPECT_EQ(vt.PictureWidth, 800);
  EXPECT_EQ(vt.PictureHeight, 600);
  // g gives the same axes at temperature 0 as with default settings, so these reproduce what was
  // drawn.
  const auto g = DispersionHalfAxes(m, 'g', 0);
  auto X = [&](double u) {
    return std::to_string(static_cast<int>(std::nearbyint(u * 100 + 400)));
  };
  auto Y = [&](double v) {
    return std::to_string(static_cast<int>(std::nearbyint(v * -100 + 300)));
  };
  // One pen colour, 65535, is set for the whole of g. Then, atom by atom in index order, the
  // ellipse gets a brush of that colour, a solid style and a box centred on the atom.
  const std::vector<std::string> expected = {"PenColour 65535",
                                             "BrushColour 65535",
                                             "BrushStyle 1",
                                             "Ellipse " + X(0.5 - g[1].ax) + " " +
                                                 Y(0.25 - g[1].ay) + " " + X(0.5 + g[1].ax) + " " +
                                                 Y(0.25 + g[1].ay),
                                             "BrushColour 65535",
                                             "BrushStyle 1",
                                             "Ellipse " + X(-1 - g[2].ax) + " " + Y(1 - g[2].ay) +
                                                 " " + X(-1 + g[2].ax) + " " + Y(1 + g[2].ay)};
  EXPECT_EQ(OpLog(s), expected);
}

TEST(DrawDispersion, TotalInFuchsiaAndThermalColoursByTypeFarthestFirst) {
  // Four atoms sit at x = 1 to 4, each moving only in x by 0.1 i in a single 500 cm-1 mode. Their
  // types are 1, 6, 7, 2 and their z values are 0, 3, 1, 2.
  MoleculeModel m;
  AllocateModel(m, 4, 1);
  m.AtomCount = 4;
  m.ModeCount = 1;
  m.SelectedMode = 1;
  m.Freq[1] = 500;
  const int types[5] = {0, 1, 6, 7, 2};
  const float z[5] = {0, 0, 3, 1, 2};
  for (int i = 1; i <= 4; ++i) {
    m.AtomType[i] = types[i];
    m.Coords[i][1] = static_cast<float>(i);
    m.Coords[i][3] = z[i];
    m.CartDisp[3 * i - 2][1] = 0.1f * i;
  }
  PlotSettings settings;
  ViewTransform vt = fitted();
  // Keeps only pen colour changes and one marker per ellipse, so the test sees which colour each
  // figure gets and in what order.
  auto colours = [](const RecordingSurface& s) {
    std::vector<std::string> out;
    for (const std::string& op : OpLog(s)) {
      if (op.rfind("PenColour", 0) == 0) out.push_back(op);
      if (op.rfind("Ellipse", 0) == 0) out.push_back("Ellipse");
    }
    return out;
  };
  RecordingSurface total;
  DrawDispersion(total, m, vt, settings, 'G');
  // G sets 16711935 once for every atom.
  EXPECT_EQ(colours(total), (std::vector<std::string>{"PenColour 16711935", "Ellipse", "Ellipse",
                                                      "Ellipse", "Ellipse"}));
  // Atoms by decreasing z: 2 (type 6), 4 (type 2), 3 (type 7), 1 (type 1).
  RecordingSurface thermal;
  DrawDispersion(thermal, m, vt, settings, 'T');
  // Under T, each figure has its own pen colour, set just before it, chosen by the atom's type.
  EXPECT_EQ(
      colours(thermal),
      (std::vector<std::string>{"PenColour 10789024", "Ellipse", "PenColour 255", "Ellipse",
                                "PenColour 16711680", "Ellipse", "PenColour 12632256", "Ellipse"}));
  // The first figure drawn is atom 2's, centred on its x = 2 (pixel 600).
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Op 3 is the first ellipse, after the pen colour, brush colour and brush style.
  ASSERT_EQ(std::sscanf(OpLog(thermal)[3].c_str(), "Ellipse %d %d %d %d", &x1, &y1, &x2, &y2), 4);
  // The box corners sum to twice the centre: x = 2 maps to pixel 600 and y = 0 to pixel 300.
  EXPECT_EQ(x1 + x2, 1200);
  EXPECT_EQ(y1 + y2, 600);
}

}  // namespace
}  // namespace nmv
