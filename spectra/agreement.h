// Agreement between a computed and a measured spectrum, and the scale factor that maximises it.
#pragma once

#include <vector>

#include "spectra/band_spectrum.h"

namespace nmv {

// The normalised overlap sum(c*m) / sqrt(sum(c^2) * sum(m^2)) over the points where both are
// numbers (NaN marks a point the measurement does not cover): 1 for curves of the same shape,
// -1 for mirror images, 0 when either curve is zero there.
double Overlap(const std::vector<double>& computed, const std::vector<double>& measured);

struct ScaleFit {
  double scale = 1;
  double overlap = 0;
  int evaluations = 0;  // band spectra computed
};

// The frequency scale factor in [lo, hi] whose band spectrum (settings, with its scale replaced)
// overlaps most with `measured` (sampled on GridOf(settings)). A scan in steps of 0.001 (both
// ends included), then a golden-section search to 1e-5 within one step of the best; equal
// overlaps keep the smaller factor. Deterministic. Throws std::invalid_argument for lo > hi,
// lo <= 0, or a measurement of another length than the grid.
ScaleFit FitScaleFactor(const std::vector<Stick>& sticks, const BroadeningSettings& settings,
                        const std::vector<double>& measured, double lo = 0.94, double hi = 1.02);

}  // namespace nmv
