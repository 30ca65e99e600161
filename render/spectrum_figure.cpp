// Drawing of spectrum figures through the drawing surface (screen, PNG, SVG, PDF alike).
#include "render/spectrum_figure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/number_text.h"
#include "render/colours.h"
#include "render/figure_typography.h"

namespace nmv {

namespace {

// A tick spacing of 1, 2 or 5 times a power of ten giving about `count` intervals.
double niceStep(double span, int count) {
  // Tries 1, 2, 5 and 10 times the power of ten at or below the raw step. Span 4000 over 8 gives
  // raw 500, power 100 and step 500; span 3.7 over 6 gives raw about 0.62, power 0.1 and step 1.
  const double raw = span / count;
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * p >= raw) return m * p;
  return 10 * p;
}

// A tick label: fixed with the step's decimals, or, along an axis of very small or very large
// values, every tick as a power of ten ("5×10⁻⁵", "10⁻⁴"), so the ticks of one axis read alike.
std::string tickText(double v, double step, bool powers) {
  // Snaps a rounding residue near zero to exactly 0.
  if (std::fabs(v) < step * 1e-6) v = 0;
  if (powers) {
    if (v == 0) return "0";
    char text[32];
    // %.2e gives for example "5.00e-05", which is trimmed to "5e-05"; "1.50e+06" becomes
    // "1.5e+06".
    std::snprintf(text, sizeof text, "%.2e", v);
    std::string t = text;  // d.dde±xx: the mantissa without its trailing zeros
    const auto e = t.find('e');
    std::string mantissa = t.substr(0, e);
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
    return FigureText(mantissa + t.substr(e));
  }
  // The number of decimals follows the step's power of ten: step 0.2 gives 1, 0.05 gives 2 and 500
  // gives 0. The 1e-9 stops a log10 of 0.1 that comes out a hair below -1 from adding a decimal.
  const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
  return FigureText(FixedText(v, decimals));
}

bool powersOfTen(const std::vector<double>& ticks, double step) {
  double top = 0;
  for (double v : ticks) top = std::max(top, std::fabs(v));
  // Powers are used when the step is below 0.001 or the largest tick reaches 100000.
  return step < 1e-3 || top >= 1e5;
}

int round(double v) {
  // The clamp keeps lrint's result within int.
  return static_cast<int>(std::lrint(std::clamp(v, -1e6, 1e6)));
}

}  // namespace

std::vector<double> FigureTicks(double from, double to, int count) {
  std::vector<double> ticks;
  // An empty, reversed or non-finite span, or a count below one, gives no ticks.
  if (!(to > from) || !std::isfinite(to - from) || count < 1) return ticks;
  const double step = niceStep(to - from, count);
  // Each tick as a whole multiple of the step, so no rounding error piles up along the axis.
  const double first = std::ceil(from / step - 1e-9), last = std::floor(to / step + 1e-9);
  // k == 0 writes a plain 0.0, so no negative zero reaches the labels.
  for (double k = first; k <= last; ++k) ticks.push_back(k == 0 ? 0.0 : k * step);
  return ticks;
}

int FigureFrame::PixelX(double x) const {
  const double t = (x - xFrom) / (xTo - xFrom);
  // With reversed set, xFrom lands at right and xTo at left.
  return round(reversed ? right - t * (right - left) : left + t * (right - left));
}
int FigureFrame::PixelY(double y) const {
  // yFrom lands at bottom and yTo at top.
  return round(bottom - (y - yFrom) / (yTo - yFrom) * (bottom - top));
}
double FigureFrame::DataX(int px) const {
  // Inverse of PixelX; the max keeps a zero-width frame from dividing by zero.
  const double t = static_cast<double>(px - left) / std::max(1, right - left);
  return reversed ? xTo - t * (xTo - xFrom) : xFrom + t * (xTo - xFrom);
}

int StartFigurePage(DrawingSurface& s) {
  s.SetPenColour(kWhite);
  s.SetPenWidth(1);
  s.SetBrushStyle(BrushStyle::Solid);
  s.SetBrushColour(kWhite);
  s.Rectangle(0, 0, s.Width() + 1, s.Height() + 1);
  FontSpec font;
  font.face = "DejaVu Sans";
  font.sizePoints = 9;
  font.colour = kBlack;
  s.SetFont(font);
  // TextHeight reads the font just set, so this must follow SetFont. The result is never below 1
  // and sizes all the margins below.
  return std::max(1, s.TextHeight());
}

int FigureTextWidth(const std::string& text, int textHeight) {
  // Estimates the width as 0.6 of the text height per character: 11 characters at height 12 give
  // 79.
  return static_cast<int>(CharacterCount(text) * textHeight * 0.6);
}

FigureFrame DrawSpectrumFigure(DrawingSurface& s, const SpectrumFigure& f) {
  const int W = s.Width(), H = s.Height();
  const int th = StartFigurePage(s);
  auto textWidth = [&](const std::string& t) { return FigureTextWidth(t, th); };

  FigureFrame fr;
  // Leaves room for the widest power label at the left of the axis.
  fr.left = 10 + textWidth("-0.0000e+00");
  fr.right = W - 20;
  fr.top = 2 * th + 16;
  fr.bottom = H - 3 * th - 12;
  fr.xFrom = f.xFrom;
  fr.xTo = f.xTo > f.xFrom ? f.xTo : f.xFrom + 1;
  fr.reversed = f.reversed;
  // A frame under 20 pixels either way gets no axes or data, only the white page.
  if (fr.right - fr.left < 20 || fr.bottom - fr.top < 20) return fr;

  // The y range: everything inside the x range, and zero.
  double lo = 0, hi = 0;
  auto take = [&](double x, double y) {
    if (std::isnan(y) || x < fr.xFrom || x > fr.xTo) return;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  };
  for (const FigureCurve& c : f.curves)
    for (std::size_t i = 0; i < c.x.size() && i < c.y.size(); ++i) take(c.x[i], c.y[i]);
  for (std::size_t i = 0; i < f.sticks.x.size() && i < f.sticks.y.size(); ++i)
    take(f.sticks.x[i], f.sticks.y[i]);
  if (hi - lo <= 0) hi = 1;
  const double pad = 0.05 * (hi - lo);
  // Padding goes only on a side away from zero, so data of one sign keeps zero on the frame edge:
  // y 0..2 gives 0..2.1.
  fr.yFrom = lo < 0 ? lo - pad : 0;
  fr.yTo = hi > 0 ? hi + pad : 0;

  // Axes box, ticks and labels.
  s.SetBrushStyle(BrushStyle::Clear);
  s.SetPenColour(kBlack);
  s.Rectangle(fr.left, fr.top, fr.right + 1, fr.bottom + 1);
  const std::vector<double> xTicks = FigureTicks(fr.xFrom, fr.xTo, 8);
  // Uses the same step that FigureTicks uses, which is needed for the label decimals.
  const double xs = niceStep(fr.xTo - fr.xFrom, 8);
  const bool xPowers = powersOfTen(xTicks, xs);
  for (double v : xTicks) {
    const int px = fr.PixelX(v);
    s.MoveTo(px, fr.bottom);
    s.LineTo(px, fr.bottom + 5);
    const std::string t = tickText(v, xs, xPowers);
    s.TextOut(px - textWidth(t) / 2, fr.bottom + 7, t);
  }
  const std::vector<double> yTicks = FigureTicks(fr.yFrom, fr.yTo, 6);
  const double ys = niceStep(fr.yTo - fr.yFrom, 6);
  const bool yPowers = powersOfTen(yTicks, ys);
  for (double v : yTicks) {
    const int py = fr.PixelY(v);
    s.MoveTo(fr.left - 5, py);
    s.LineTo(fr.left, py);
    const std::string t = tickText(v, ys, yPowers);
    s.TextOut(fr.left - 8 - textWidth(t), py - th / 2, t);
  }
  const std::string xLabel = FigureText(f.xLabel), yLabel = FigureText(f.yLabel);
  s.TextOut((fr.left + fr.right) / 2 - textWidth(xLabel) / 2, fr.bottom + th + 12, xLabel);
  s.TextOut(8, fr.top - th - 6, yLabel);
  s.TextOut(8, 4, f.title);
  // The zero line.
  if (fr.yFrom < 0 && fr.yTo > 0) {
    s.SetPenColour(kSilver);
    s.MoveTo(fr.left + 1, fr.PixelY(0));
    s.LineTo(fr.right, fr.PixelY(0));
  }

  // Sticks from zero, then the curves over them.
  const int y0 = fr.PixelY(0);
  for (std::size_t i = 0; i < f.sticks.x.size() && i < f.sticks.y.size(); ++i) {
    const double x = f.sticks.x[i];
    if (x < fr.xFrom || x > fr.xTo || std::isnan(f.sticks.y[i])) continue;
    const bool sel = static_cast<int>(i) == f.sticks.selected;
    s.SetPenColour(sel ? f.sticks.selectedColour : f.sticks.colour);
    s.SetPenWidth(sel ? 3 : 1);
    s.MoveTo(fr.PixelX(x), y0);
    s.LineTo(fr.PixelX(x), fr.PixelY(f.sticks.y[i]));
  }
  for (const FigureCurve& c : f.curves) {
    s.SetPenColour(c.colour);
    s.SetPenWidth(c.width);
    bool down = false;
    for (std::size_t i = 0; i < c.x.size() && i < c.y.size(); ++i) {
      // A NaN or out-of-range point lifts the pen, so the curve resumes with a MoveTo instead of
      // bridging the gap.
      if (std::isnan(c.y[i]) || c.x[i] < fr.xFrom || c.x[i] > fr.xTo) {
        down = false;
        continue;
      }
      const int px = fr.PixelX(c.x[i]), py = fr.PixelY(c.y[i]);
      if (down)
        s.LineTo(px, py);
      else
        s.MoveTo(px, py);
      down = true;
    }
  }
  // Resets the width so the boxes below start from 1.
  s.SetPenWidth(1);

  // Legend (left, under the title) and notes (right), each on a white box over the plot.
  std::vector<std::pair<int32_t, std::string>> entries;
  for (const FigureCurve& c : f.curves)
    if (!c.label.empty()) entries.push_back({c.colour, c.label});
  if (!f.sticks.x.empty() && !f.sticks.label.empty())
    entries.push_back({f.sticks.colour, f.sticks.label});
  auto box = [&](int x1, int y1, int x2, int y2) {
    s.SetPenColour(kSilver);
    s.SetBrushStyle(BrushStyle::Solid);
    s.SetBrushColour(kWhite);
    s.Rectangle(x1, y1, x2, y2);
    // The brush is left clear so later rectangles draw as outlines.
    s.SetBrushStyle(BrushStyle::Clear);
  };
  const int step = th + 4;
  if (!entries.empty()) {
    int wide = 0;
    for (const auto& e : entries) wide = std::max(wide, textWidth(e.second));
    const int lx = fr.left + 10, ly = fr.top + 6;
    // The legend box spans 30 pixels of line swatch and gap plus the widest label, and one step
    // per entry.
    box(lx - 4, ly - 3, lx + 30 + wide, ly + step * static_cast<int>(entries.size()) + 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const int y = ly + step * static_cast<int>(i);
      s.SetPenColour(entries[i].first);
      s.SetPenWidth(2);
      s.MoveTo(lx, y + th / 2);
      s.LineTo(lx + 20, y + th / 2);
      s.SetPenWidth(1);
      s.TextOut(lx + 26, y, entries[i].second);
    }
  }
  if (!f.notes.empty()) {
    std::vector<std::string> notes;
    for (const std::string& n : f.notes) notes.push_back(FigureText(n));
    int wide = 0;
    for (const std::string& n : notes) wide = std::max(wide, textWidth(n));
    const int ny = fr.top + 6;
    // Notes sit right-aligned, ending 10 pixels inside the frame's right edge.
    box(fr.right - 14 - wide, ny - 3, fr.right - 6, ny + step * static_cast<int>(notes.size()) + 1);
    for (std::size_t i = 0; i < notes.size(); ++i)
      s.TextOut(fr.right - 10 - textWidth(notes[i]), ny + step * static_cast<int>(i), notes[i]);
  }
  return fr;
}

}  // namespace nmv
