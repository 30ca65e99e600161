// Thermal geometry dispersion: root-mean-square amplitudes of the atoms in the screen plane,
// drawn over the picture last fitted.
#include "render/dispersion.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "render/colours.h"
#include "render/field_parse.h"
#include "render/picture_fit.h"

namespace nmv {

namespace {

// Pixel corners of one figure: x at x-ax, x-ax/2, x, x+ax/2, x+ax; y likewise from y-ay up.
struct Figure {
  int x[5];
  int y[5];
};

// Coords columns 1 and 2 are the atom's x and y, and each corner is scaled and offset like the
// atom. For x = 1, ax = 0.5, ScaleX = 100 and OffsetX = 200, the x corners are 250, 275, 300, 325
// and 350.
Figure figureOf(const MoleculeModel& model, const ViewTransform& vt, int atom, double ax,
                double ay) {
  const double px = model.Coords[atom][1];
  const double py = model.Coords[atom][2];
  Figure f{};
  for (int k = 0; k < 5; ++k) {
    const double step = (k - 2) / 2.0;  // -1, -1/2, 0, 1/2, 1
    f.x[k] = RoundPixel((px + step * ax) * vt.ScaleX + vt.OffsetX);
    f.y[k] = RoundPixel((py + step * ay) * vt.ScaleY + vt.OffsetY);
  }
  return f;
}

void windowLine(DrawingSurface& window, int x1, int y1, int x2, int y2) {
  window.MoveTo(x1, y1);
  window.LineTo(x2, y2);
}

void drawFigure(DrawingSurface& window, const PlotSettings& settings, const Figure& f) {
  const int* x = f.x;
  const int* y = f.y;
  // In ellipse mode the box from corner 0 to corner 4 is filled in the current pen colour.
  // Otherwise a cross through the centre and an octagon through the half-axis points are drawn as
  // lines only.
  if (settings.DispersionEllipses) {
    window.SetBrushColour(window.PenColour());
    window.SetBrushStyle(BrushStyle::Solid);
    window.Ellipse(x[0], y[0], x[4], y[4]);
    return;
  }
  windowLine(window, x[2], y[4], x[2], y[0]);
  windowLine(window, x[4], y[2], x[0], y[2]);
  const Point octagon[8] = {{x[1], y[4]}, {x[3], y[4]}, {x[4], y[3]}, {x[4], y[1]},
                            {x[3], y[0]}, {x[1], y[0]}, {x[0], y[1]}, {x[0], y[3]}};
  for (int k = 0; k < 8; ++k) {
    const Point& a = octagon[k];
    const Point& b = octagon[(k + 1) % 8];
    windowLine(window, a.x, a.y, b.x, b.y);
  }
}

// Atom types 1, 6 and 7 get their own colours; every other type is red.
int32_t thermalColour(int32_t atomType) {
  switch (atomType) {
    case 1:
      return kSilver;
    case 6:
      return kMediumGrey;
    case 7:
      return kBlue;
    default:
      return kRed;
  }
}

}  // namespace

std::vector<DispersionAxes> DispersionHalfAxes(const MoleculeModel& model, char DispersionKey,
                                               double kT) {
  if (DispersionKey != 'g' && DispersionKey != 'G' && DispersionKey != 'T')
    throw RenderError(std::string("Unknown dispersion key '") + DispersionKey +
                      "': expected g, G or T");
  const int n = model.AtomCount;
  // The arrays are 1-based, so the number of usable modes is also limited by the displacement
  // columns and frequencies past index 0.
  const int modes = std::min(
      {model.ModeCount, model.CartDisp.cols() - 1, static_cast<int>(model.Freq.size()) - 1});
  // Rows 3i-2 and 3i-1 hold atom i's x and y displacements, so n atoms need 3n + 1 rows with row 0
  // unused.
  if (model.CartDisp.rows() < 3 * n + 1 || model.Coords.rows() < n + 1)
    throw RenderError("No dispersion to show: the geometry and displacements of " +
                      std::to_string(n) + " atoms are not loaded");

  const int m = model.SelectedMode;
  // Only g draws a single mode, so only g needs a selected mode in range with a positive
  // frequency. G and T sum over all modes.
  if (DispersionKey == 'g') {
    if (m < 1 || m > modes)
      throw RenderError("No geometry dispersion to show: mode " + std::to_string(m) +
                        " is not one of the modes 1.." + std::to_string(model.ModeCount));
    if (!(model.Freq[m] > 0))
      throw RenderError("The geometry dispersion of mode " + std::to_string(m) +
                        " cannot be drawn: its frequency is " + MessageNumber(model.Freq[m]) +
                        " cm-1, and only a mode of positive frequency has one");
  }
  if (DispersionKey == 'T' && !(kT > 0 && std::isfinite(kT)))
    throw RenderError(
        "The thermal dispersion (T) needs a temperature above 0 K; \"Temperature (K):\" gives " +
        MessageNumber(kT / BoltzmannWavenumber) + " K");

  // Weight of mode j in the sums: 1 for g and G, (e^x + 1)/(e^x - 1) with x = nu/kT for T,
  // written with expm1 so that it tends to 1 at low and to 2kT/nu at high temperature without
  // overflow or cancellation.
  const int first = DispersionKey == 'g' ? m : 1;
  const int last = DispersionKey == 'g' ? m : modes;
  std::vector<double> weight(static_cast<std::size_t>(last + 1), 0.0);
  for (int j = first; j <= last; ++j) {
    const double nu = model.Freq[j];
    // Modes of zero, negative or NaN frequency keep weight 0 and are skipped in the sums below.
    if (!(nu > 0)) continue;
    double thermal = 1.0;
    if (DispersionKey == 'T') {
      const double em1 = std::expm1(nu / kT);
      // (em1 + 2)/em1 equals (e^x + 1)/(e^x - 1). At nu = kT, em1 ≈ 1.718 and the factor is about
      // 2.16. When e^x overflows, its limit of 1 is used.
      thermal = std::isinf(em1) ? 1.0 : (em1 + 2.0) / em1;
    }
    weight[j] = HartreeWavenumber / nu / 2 * thermal;
  }

  const double q = MassWeightFactor;
  std::vector<DispersionAxes> axes(static_cast<std::size_t>(n + 1));
  // Each half-axis is the square root of the weighted sum of squared mass-weighted displacements
  // over the modes, converted to Angstrom. axes[0] stays zero.
  for (int i = 1; i <= n; ++i) {
    const float* rowX = model.CartDisp[3 * i - 2];
    const float* rowY = model.CartDisp[3 * i - 1];
    double sx2 = 0, sy2 = 0;
    for (int j = first; j <= last; ++j) {
      if (weight[j] == 0) continue;
      const double lx = q * rowX[j];
      const double ly = q * rowY[j];
      sx2 += lx * lx * weight[j];
      sy2 += ly * ly * weight[j];
    }
    axes[i] = {std::sqrt(sx2) * BohrAngstrom, std::sqrt(sy2) * BohrAngstrom};
  }
  return axes;
}

void DrawDispersionEllipse(DrawingSurface& window, const MoleculeModel& model,
                           const ViewTransform& vt, const PlotSettings& settings, int atom,
                           double ax, double ay) {
  drawFigure(window, settings, figureOf(model, vt, atom, ax, ay));
}

void DrawDispersion(DrawingSurface& window, const MoleculeModel& model, ViewTransform& vt,
                    const PlotSettings& settings, char DispersionKey) {
  // vt is fitted to this window before any figure corner is computed from it.
  SetPictureSize(vt, window);
  const double kT = StrictReal(settings.Temperature, "Temperature (K):") * BoltzmannWavenumber;
  const std::vector<DispersionAxes> axes = DispersionHalfAxes(model, DispersionKey, kT);

  const int n = model.AtomCount;
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[i] = i + 1;
  // For g the atoms stay in number order. For G and T, the swap sort below runs in O(n^2).
  if (DispersionKey != 'g') {
    // Decreasing z: the nearest atoms first and farther figures over them (the reverse of the
    // mode picture's depth order).
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b < n; ++b)
        if (model.Coords[order[b]][3] > model.Coords[order[a]][3]) std::swap(order[a], order[b]);
  }

  std::vector<Figure> figures(static_cast<std::size_t>(n));
  // All figures are built before any is drawn. An atom whose corners fall outside int32 therefore
  // raises RenderError before the first figure appears.
  for (int k = 0; k < n; ++k) {
    const int i = order[k];
    try {
      figures[k] = figureOf(model, vt, i, axes[i].ax, axes[i].ay);
    } catch (const std::range_error&) {
      throw RenderError("The dispersion figure of atom " + std::to_string(i) +
                        " is too large to draw (" + MessageNumber(axes[i].ax) + " x " +
                        MessageNumber(axes[i].ay) + " Angstrom)");
    }
  }

  // g and G use one colour for every atom, while T sets the colour per atom inside the loop.
  if (DispersionKey == 'g') window.SetPenColour(kYellow);
  if (DispersionKey == 'G') window.SetPenColour(kFuchsia);
  for (int k = 0; k < n; ++k) {
    if (DispersionKey == 'T') window.SetPenColour(thermalColour(model.AtomType[order[k]]));
    drawFigure(window, settings, figures[k]);
  }
}

}  // namespace nmv
