// Overlap of two sampled curves and the scan over frequency scale factors.
#include "spectra/agreement.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace nmv {

namespace {

// From a two-step bracket, each golden-section shrink by 0.618 takes about a dozen steps to reach
// 1e-5.
constexpr double kCoarseStep = 1e-3;
constexpr double kFineTolerance = 1e-5;

}  // namespace

std::optional<double> DefinedOverlap(const std::vector<double>& c, const std::vector<double>& m) {
  // Entries beyond the shorter vector are ignored. For c = {1, 2} and m = {2, 4}: cm = 10, cc = 5,
  // mm = 20, so the overlap is 10 / 10 = 1.
  const std::size_t n = std::min(c.size(), m.size());
  double cm = 0, cc = 0, mm = 0;
  for (std::size_t j = 0; j < n; ++j) {
    if (std::isnan(c[j]) || std::isnan(m[j])) continue;
    cm += c[j] * m[j];
    cc += c[j] * c[j];
    mm += m[j] * m[j];
  }
  if (!(cc > 0) || !(mm > 0)) return std::nullopt;
  // The clamp holds results that rounding puts just past ±1 to the range.
  return std::clamp(cm / std::sqrt(cc * mm), -1.0, 1.0);
}

double Overlap(const std::vector<double>& c, const std::vector<double>& m) {
  return DefinedOverlap(c, m).value_or(0);
}

ScaleFit FitScaleFactor(const std::vector<Stick>& sticks, const BroadeningSettings& settings,
                        const std::vector<double>& measured, double lo, double hi) {
  if (!(lo >= kSmallestScale) || !(hi >= lo) || !(hi <= kLargestScale))
    throw std::invalid_argument("the scale interval must be LO:HI with 0.5 <= LO <= HI <= 1.5");
  const std::vector<double> grid = GridOf(settings);
  if (measured.size() != grid.size())
    throw std::invalid_argument("the measurement is not sampled on the spectrum's grid");

  // Only the points the measurement covers count, so only they are computed.
  std::size_t j0 = 0, j1 = grid.size();
  while (j0 < j1 && std::isnan(measured[j0])) ++j0;
  while (j1 > j0 && std::isnan(measured[j1 - 1])) --j1;
  ScaleFit fit;
  fit.scale = lo;
  // With no covered point the result is scale lo, overlap 0 and evaluations 0.
  if (j0 == j1) return fit;
  BroadeningSettings s = settings;
  // The spectrum is computed on the covered stretch only, starting at the same grid point as m.
  s.from = grid[j0];
  s.to = grid[j1 - 1];
  const std::vector<double> m(measured.begin() + static_cast<std::ptrdiff_t>(j0),
                              measured.begin() + static_cast<std::ptrdiff_t>(j1));
  auto overlapAt = [&](double scale) {
    s.scale = scale;
    ++fit.evaluations;
    return Overlap(BroadenSticks(sticks, s), m);
  };

  const int steps = static_cast<int>(std::floor((hi - lo) / kCoarseStep + 1e-9));
  // This lies below any possible overlap, so the first scan point always becomes the best, and the
  // strict > keeps the smaller factor on ties.
  fit.overlap = -2;
  for (int i = 0; i <= steps + 1; ++i) {
    const double scale = i <= steps ? lo + kCoarseStep * i : hi;
    // hi is scanned as an extra point only when it lies past the last whole step, as for
    // 0.94:0.9405.
    if (i == steps + 1 && scale <= lo + kCoarseStep * steps) break;
    const double o = overlapAt(scale);
    if (o > fit.overlap) {
      fit.overlap = o;
      fit.scale = scale;
    }
  }
  // Golden-section search between the neighbours of the best scan point.
  double a = std::max(lo, fit.scale - kCoarseStep), b = std::min(hi, fit.scale + kCoarseStep);
  const double r = (std::sqrt(5.0) - 1) / 2;
  double x1 = b - r * (b - a), x2 = a + r * (b - a);
  double f1 = overlapAt(x1), f2 = overlapAt(x2);
  while (b - a > kFineTolerance) {
    // On a tie the left part is kept, toward the smaller factor. Each shrink reuses one inner
    // point and computes one new spectrum.
    if (f1 >= f2) {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = b - r * (b - a);
      f1 = overlapAt(x1);
    } else {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = a + r * (b - a);
      f2 = overlapAt(x2);
    }
  }
  const double xm = 0.5 * (a + b);
  const double fm = overlapAt(xm);
  // The midpoint replaces the scan's best only when it is strictly better, so the result never
  // falls below the best scanned overlap.
  if (fm > fit.overlap) {
    fit.overlap = fm;
    fit.scale = xm;
  }
  return fit;
}

}  // namespace nmv
