// Stick spectrum drawing: limits, scales and the lines of the spectrum window.
#include "render/spectrum_drawing.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "render/colours.h"
#include "render/field_parse.h"
#include "render/view_transform.h"

namespace nmv {

namespace {

// Rounds v when it lies strictly inside 0..limit after rounding; lines that touch or leave the
// window are skipped, and coordinates far outside never reach the pixel conversion.
bool insidePixel(double v, int limit, int& out) {
  // The range test comes before rounding, so a huge or NaN value returns false instead of making
  // RoundPixel throw. With limit 600, 599.6 rounds to 600 and -0.4 rounds to 0, and both are
  // rejected.
  if (!(v > -1.0 && v < limit + 1.0)) return false;
  out = RoundPixel(v);
  return out > 0 && out < limit;
}

// The zero line may lie far outside the window; keep it within the pixel range.
int clampedPixel(double v) {
  // Clamping to ±1e9 keeps the value inside int, so RoundPixel cannot throw here.
  return RoundPixel(std::clamp(v, -1.0e9, 1.0e9));
}

SpectrumDrawn nothing(std::string why) {
  return {false, std::move(why), {}};
}

}  // namespace

SpectrumDrawn DrawSpectrum(DrawingSurface& window, const MoleculeModel& model,
                           int32_t SpectrumRowCount, const TspecformState& dialog) {
  const int w = window.Width();
  const int h = window.Height();
  window.SetBrushColour(kBlack);
  window.SetBrushStyle(BrushStyle::Solid);
  // The background goes first, so an early return or a parse error leaves a black window.
  window.Rectangle(0, 0, w, h);

  // A fixed-limit field is parsed only while its check box is on, so bad text in a disabled field
  // does no harm.
  const double fixedXlo = dialog.CheckBox1 ? StrictReal(dialog.Edit2, "xmiin") : 0;
  const double fixedXhi = dialog.CheckBox1 ? StrictReal(dialog.Edit3, "xmax") : 0;
  const double fixedYlo = dialog.CheckBox3 ? StrictReal(dialog.Edit4, "ymin") : 0;
  const double fixedYhi = dialog.CheckBox3 ? StrictReal(dialog.Edit5, "ymax") : 0;
  const double wlo = dialog.CheckBox4 ? StrictReal(dialog.Edit6, "wmin") : 0;
  const double whi = dialog.CheckBox4 ? StrictReal(dialog.Edit7, "wmax") : 0;

  const xvc& table = model.SpectrumTable;
  // Rows are read from 1 and columns 1 and 2 hold frequency and value, so row 0 is not counted and
  // fewer than three columns leaves no room.
  const int32_t capacity = table.rows() > 0 && table.cols() >= 3 ? table.rows() - 1 : 0;
  const int32_t rows = SpectrumRowCount;
  if (rows <= 0)
    return nothing(
        "The spectrum table is empty: choose a table and press OK in \"Spectrum Specification\"");
  if (rows > capacity)
    return nothing("The spectrum table was read for another molecule: its " + std::to_string(rows) +
                   " rows do not fit the " + std::to_string(capacity) +
                   " of the loaded one; press OK in \"Spectrum Specification\" to read it again");
  auto f = [&](int i) { return static_cast<double>(table[i][1]); };
  auto v = [&](int i) { return static_cast<double>(table[i][2]); };

  double xlo = f(1), xhi = f(1);
  for (int i = 2; i <= rows; ++i) {
    xlo = std::min(xlo, f(i));
    xhi = std::max(xhi, f(i));
  }
  if (dialog.CheckBox1) {
    xlo = fixedXlo;
    xhi = fixedXhi;
  }

  // Equal x limits would make ax below divide by zero.
  if (xhi == xlo)
    return nothing("The spectrum is not drawn: its frequency limits coincide at " +
                   MessageNumber(xlo) + " cm-1");

  double ylo = 0, yhi = 0;
  bool anyInside = false;
  // Fixed limits may be typed in either order, so the in-range test uses them sorted.
  const double inLo = std::min(xlo, xhi), inHi = std::max(xlo, xhi);
  for (int i = 1; i <= rows; ++i) {
    if (f(i) < inLo || f(i) > inHi) continue;
    if (!anyInside) {
      ylo = yhi = v(i);
      anyInside = true;
    }
    ylo = std::min(ylo, v(i));
    yhi = std::max(yhi, v(i));
  }

  // Reversal is a swap made after the y search, so ax below comes out negative and the axis runs
  // right to left.
  if (dialog.CheckBox2) std::swap(xlo, xhi);
  if (dialog.CheckBox3) {
    ylo = fixedYlo;
    yhi = fixedYhi;
  } else if (!anyInside) {
    return nothing("No line of the spectrum lies between the frequency limits " +
                   MessageNumber(inLo) + " and " + MessageNumber(inHi) + " cm-1");
  } else {
    // Sticks stand on the zero line: an automatic range that left it out (all strengths of one
    // sign, as IR intensities are) would drop every stick.
    ylo = std::min(ylo, 0.0);
    yhi = std::max(yhi, 0.0);
  }
  if (yhi == ylo)
    return nothing("The spectrum is not drawn: its intensity limits coincide at " +
                   MessageNumber(ylo));

  // Maps xlo to 5% and xhi to 95% of the width, and ylo to 95% and yhi to 5% of the height. For
  // example, w 800 with x 0..4000 gives ax 0.18 and bx 40, and h 600 with y 0..1 gives ay -540 and
  // by 570.
  const double ay = 0.9 * h / (ylo - yhi);
  const double by = 0.95 * h - ay * ylo;
  const double ax = 0.9 * w / (xhi - xlo);
  const double bx = 0.95 * w - ax * xhi;
  if (!std::isfinite(ax) || !std::isfinite(bx) || !std::isfinite(ay) || !std::isfinite(by))
    return nothing("The spectrum is not drawn: its limits are too close together or too far apart");

  int y0 = 0;
  // If the zero line falls outside the window, no stick is drawn, though the clamped zero line
  // still is.
  const bool zeroInside = insidePixel(by, h, y0);
  SpectrumDrawn drawn{true, {}, {}};
  for (int i = 1; i <= rows; ++i) {
    int x = 0, y1 = 0;
    if (!zeroInside || !insidePixel(ax * f(i) + bx, w, x) || !insidePixel(ay * v(i) + by, h, y1))
      continue;
    int32_t colour = kRed;
    int width = 1;
    if (dialog.CheckBox4 && wlo <= f(i) && f(i) <= whi) {
      colour = kGreen;
      width = 2;
    }
    // The selected mode overrides the green of the integration window.
    if (i == model.SelectedMode) {
      colour = kYellow;
      width = 2;
    }
    window.SetPenColour(colour);
    window.SetPenWidth(width);
    window.MoveTo(x, y0);
    window.LineTo(x, y1);
    drawn.sticks.push_back({i, x});
  }

  window.SetPenColour(kBlue);
  window.SetPenWidth(1);
  const int zero = clampedPixel(by);
  window.MoveTo(clampedPixel(ax * xlo + bx), zero);
  window.LineTo(clampedPixel(ax * xhi + bx), zero);
  return drawn;
}

}  // namespace nmv
