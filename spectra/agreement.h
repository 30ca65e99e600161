// Agreement between a computed and a measured spectrum, and the scale factor that maximises it.
#pragma once

#include <optional>
#include <vector>

#include "spectra/band_spectrum.h"

namespace nmv {

// The normalised overlap sum(c*m) / sqrt(sum(c^2) * sum(m^2)) over the points where both are
// numbers (NaN marks a point the measurement does not cover): 1 for curves of the same shape,
// -1 for mirror images, 0 when either curve is zero there.
double Overlap(const std::vector<double>& computed, const std::vector<double>& measured);
// The same, or nothing when either curve is zero (or absent) everywhere both are numbers: then
// no overlap was computed, and a 0 would read as a measured disagreement.
std::optional<double> DefinedOverlap(const std::vector<double>& computed,
                                     const std::vector<double>& measured);

// The frequency scale factors that make physical sense: harmonic frequencies are scaled by a
// few percent, never by half or more. Both a given factor and a fit's interval lie within.
constexpr double kSmallestScale = 0.5;
constexpr double kLargestScale = 1.5;

struct ScaleFit {
  double scale = 1;
  double overlap = 0;
  int evaluations = 0;  // band spectra computed
};

// The frequency scale factor in [lo, hi] whose band spectrum (settings, with its scale replaced)
// overlaps most with `measured` (sampled on GridOf(settings)). A scan in steps of 0.001 (both
// ends included), then a golden-section search to 1e-5 within one step of the best; equal
// overlaps keep the smaller factor. Deterministic. Throws std::invalid_argument for lo > hi,
// an interval outside kSmallestScale..kLargestScale, or a measurement of another length than the
// grid. A measurement that covers no grid point gives evaluations 0: nothing was fitted.
ScaleFit FitScaleFactor(const std::vector<Stick>& sticks, const BroadeningSettings& settings,
                        const std::vector<double>& measured, double lo = 0.94, double hi = 1.02);

}  // namespace nmv
