// Drawing the overlap heat map through the drawing surface (screen, PNG, SVG, PDF alike).
#include "render/overlap_heat_map.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/number_text.h"
#include "render/colours.h"
#include "render/spectrum_figure.h"

namespace nmv {

namespace {

// Overlaps below this are drawn as the white background.
constexpr double kBlank = 0.02;

// Red goes in the low byte and blue in bits 16 to 23; rgb(255, 0, 0) gives 0xFF.
int32_t rgb(int r, int g, int b) {
  return (b << 16) | (g << 8) | r;
}

// A tick spacing on mode numbers: 1, 2 or 5 times a power of ten, about `count` intervals.
int tickStep(int span, int count) {
  // Example: span 37, count 8 gives raw 4.625 and p 1; 1 and 2 are too small, so the step is 5. A
  // span of 0 gives a step of 1.
  const double raw = std::max(1.0, static_cast<double>(span) / count);
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * p >= raw) return static_cast<int>(m * p);
  return static_cast<int>(10 * p);
}

// The cell k of `count` over `span` pixels that holds pixel d (from the start): the inverse of
// the cell edges floor(k span / count), the largest k with floor(k span / count) <= d.
int cellOf(int d, int count, int span) {
  // Example: 3 cells over 10 pixels have edges 0, 3 and 6. Pixel 5 gives (6*3-1)/10 = 1, and pixel
  // 6 gives 20/10 = 2. The result is clamped to the last cell.
  const long long k = ((static_cast<long long>(d) + 1) * count - 1) / std::max(1, span);
  return static_cast<int>(std::min<long long>(count - 1, k));
}

}  // namespace

// Columns 0..cols map to left..right, so CellLeft(cols) is right.
int HeatMapFrame::CellLeft(int col) const {
  if (cols <= 0) return left;
  return left + static_cast<int>(static_cast<long long>(col) * (right - left) / cols);
}

// Rows count upward from the bottom: row 0 starts at bottom-1, and CellBottom(rows) is top-1.
int HeatMapFrame::CellBottom(int row) const {
  if (rows <= 0) return bottom - 1;
  return bottom - 1 - static_cast<int>(static_cast<long long>(row) * (bottom - top) / rows);
}

int HeatMapFrame::ColAt(int x) const {
  // A pixel outside the box, or a frame with no cells, gives -1.
  if (cols <= 0 || x < left || x >= right) return -1;
  return cellOf(x - left, cols, right - left);
}

int HeatMapFrame::RowAt(int y) const {
  if (rows <= 0 || y < top || y >= bottom) return -1;
  // The distance is measured upward from the bottom row, matching CellBottom.
  return cellOf(bottom - 1 - y, rows, bottom - top);
}

int32_t OverlapColour(double v) {
  static const std::array<std::array<double, 4>, 5> stops{{{0.0, 255, 255, 255},
                                                           {0.25, 255, 237, 160},
                                                           {0.5, 254, 178, 76},
                                                           {0.75, 240, 59, 32},
                                                           {1.0, 128, 0, 38}}};
  // NaN is treated as 0. The loop then picks the first stop at or above v. Example: v = 0.6 lies
  // between 0.5 and 0.75 with t = 0.4, so red = 254 + 0.4*(240-254), which rounds to 248.
  v = std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 1.0);
  std::size_t k = 1;
  while (k + 1 < stops.size() && v > stops[k][0]) ++k;
  const auto& a = stops[k - 1];
  const auto& b = stops[k];
  const double t = (v - a[0]) / (b[0] - a[0]);
  auto mix = [&](int c) { return static_cast<int>(std::lround(a[c] + t * (b[c] - a[c]))); };
  return rgb(mix(1), mix(2), mix(3));
}

HeatMapFrame DrawOverlapHeatMap(DrawingSurface& s, const OverlapHeatMap& m) {
  const int W = s.Width(), H = s.Height();
  const int th = StartFigurePage(s);
  auto textWidth = [&](const std::string& t) { return FigureTextWidth(t, th); };

  HeatMapFrame fr;
  fr.rows = std::max(0, m.rows);
  fr.cols = std::max(0, m.cols);
  // The left margin fits five-digit row labels. The right margin keeps room for the colour bar and
  // its labels.
  fr.left = 16 + textWidth("00000") + th;
  fr.top = 2 * th + 16;
  fr.bottom = H - 3 * th - 12;
  const int barWidth = 16, barGap = 20;
  fr.right = W - (barGap + barWidth + 12 + textWidth("0.0"));
  s.TextOut(8, 4, m.title);
  // On a surface too small for the plot only the title is drawn, but the frame is still returned
  // for ColAt and RowAt.
  if (fr.right - fr.left < 20 || fr.bottom - fr.top < 20) return fr;

  // The cells, binned to pixels: each bin shows the largest overlap of its cells.
  const bool whole = m.overlap.size() == static_cast<std::size_t>(fr.rows) * fr.cols;
  if (whole && fr.rows > 0 && fr.cols > 0) {
    // There is at most one bin per pixel. Cell c goes to bin c*binsX/cols; with 1000 columns over
    // 400 pixels, columns 0 to 2 share bin 0.
    const int binsX = std::min(fr.cols, fr.right - fr.left);
    const int binsY = std::min(fr.rows, fr.bottom - fr.top);
    std::vector<double> bin(static_cast<std::size_t>(binsX) * binsY, 0.0);
    for (int r = 0; r < fr.rows; ++r) {
      const int by = static_cast<int>(static_cast<long long>(r) * binsY / fr.rows);
      for (int c = 0; c < fr.cols; ++c) {
        const int bx = static_cast<int>(static_cast<long long>(c) * binsX / fr.cols);
        double& v = bin[static_cast<std::size_t>(by) * binsX + bx];
        v = std::max(v, m.overlap[static_cast<std::size_t>(r) * fr.cols + c]);
      }
    }
    // A copy with the bin counts as its cells gives the bin edges through the same CellLeft and
    // CellBottom.
    HeatMapFrame bins = fr;
    bins.rows = binsY;
    bins.cols = binsX;
    for (int by = 0; by < binsY; ++by)
      for (int bx = 0; bx < binsX; ++bx) {
        const double v = bin[static_cast<std::size_t>(by) * binsX + bx];
        // Written as a negation so that NaN bins are skipped as well as those below kBlank.
        if (!(v >= kBlank)) continue;
        const int32_t colour = OverlapColour(v);
        s.SetPenColour(colour);
        s.SetBrushColour(colour);
        // The top edge is one row below the next bin's bottom row, and the bottom edge is one past
        // this bin's bottom row, so adjacent bins do not overlap.
        s.Rectangle(bins.CellLeft(bx), bins.CellBottom(by + 1) + 1, bins.CellLeft(bx + 1),
                    bins.CellBottom(by) + 1);
      }
  }

  // Axes box, ticks on mode numbers (cell centres) and labels.
  s.SetBrushStyle(BrushStyle::Clear);
  s.SetPenColour(kBlack);
  s.Rectangle(fr.left - 1, fr.top - 1, fr.right + 1, fr.bottom + 1);
  const int xs = tickStep(fr.cols, 8);
  for (int mode = xs; fr.cols > 0 && mode <= fr.cols; mode += xs) {
    // Mode m is cell m-1, and its tick sits at the centre of that cell.
    const int px = (fr.CellLeft(mode - 1) + fr.CellLeft(mode)) / 2;
    s.MoveTo(px, fr.bottom);
    s.LineTo(px, fr.bottom + 5);
    const std::string t = std::to_string(mode);
    s.TextOut(px - textWidth(t) / 2, fr.bottom + 7, t);
  }
  const int ys = tickStep(fr.rows, 8);
  for (int mode = ys; fr.rows > 0 && mode <= fr.rows; mode += ys) {
    const int py = (fr.CellBottom(mode - 1) + fr.CellBottom(mode)) / 2;
    s.MoveTo(fr.left - 6, py);
    s.LineTo(fr.left - 1, py);
    const std::string t = std::to_string(mode);
    s.TextOut(fr.left - 8 - textWidth(t), py - th / 2, t);
  }
  s.TextOut((fr.left + fr.right) / 2 - textWidth(m.labelB) / 2, fr.bottom + th + 12, m.labelB);
  s.TextOut(8, fr.top - th - 6, m.labelA);

  // The assigned pairs under the mark, circled in blue over the cells.
  s.SetPenColour(kBlue);
  s.SetPenWidth(2);
  // Only pairs whose overlap is below lowOverlap are circled. A negative or out-of-range column
  // means no pair. The radius is half a cell width plus 2, with a minimum of 4.
  for (int r = 0; whole && r < fr.rows && r < static_cast<int>(m.pairedColumn.size()); ++r) {
    const int c = m.pairedColumn[r];
    if (c < 0 || c >= fr.cols) continue;
    if (!(m.overlap[static_cast<std::size_t>(r) * fr.cols + c] < m.lowOverlap)) continue;
    const int cx = (fr.CellLeft(c) + fr.CellLeft(c + 1)) / 2;
    const int cy = (fr.CellBottom(r) + fr.CellBottom(r + 1)) / 2;
    const int radius = std::max(4, (fr.CellLeft(c + 1) - fr.CellLeft(c)) / 2 + 2);
    s.Ellipse(cx - radius, cy - radius, cx + radius + 1, cy + radius + 1);
  }
  s.SetPenWidth(1);

  // The colour bar: 0 at the bottom, 1 at the top.
  const int bx = fr.right + barGap;
  const int span = fr.bottom - fr.top;
  // The bar uses at most 50 steps and at most one per pixel. Each step is coloured by its midpoint
  // value.
  const int steps = std::min(50, span);
  s.SetBrushStyle(BrushStyle::Solid);
  for (int k = 0; k < steps; ++k) {
    const int32_t colour = OverlapColour((k + 0.5) / steps);
    s.SetPenColour(colour);
    s.SetBrushColour(colour);
    s.Rectangle(bx, fr.bottom - (k + 1) * span / steps, bx + barWidth,
                fr.bottom - k * span / steps);
  }
  s.SetBrushStyle(BrushStyle::Clear);
  s.SetPenColour(kBlack);
  s.Rectangle(bx - 1, fr.top - 1, bx + barWidth + 1, fr.bottom + 1);
  // There are ticks at 0, 0.5, lowOverlap and 1, each labelled with one decimal.
  for (double v : {0.0, 0.5, m.lowOverlap, 1.0}) {
    const int py = fr.bottom - static_cast<int>(std::lround(v * span));
    s.MoveTo(bx + barWidth, py);
    s.LineTo(bx + barWidth + 5, py);
    s.TextOut(bx + barWidth + 7, py - th / 2, FixedText(v, 1));
  }
  const std::string barLabel = "overlap";
  // The label is moved left when needed so that it ends 4 pixels inside the surface.
  s.TextOut(std::min(bx, W - 4 - textWidth(barLabel)), fr.top - th - 6, barLabel);
  return fr;
}

}  // namespace nmv
