// The CSV table of a band spectrum: the curve on its grid, then the sticks.
#pragma once

#include <string>
#include <vector>

#include "spectra/band_spectrum.h"

namespace nmv {

struct SpectrumTableData {
  SpectrumKind kind = SpectrumKind::Ir;
  std::vector<double> grid, curve;
  std::vector<double> experiment;  // on the grid as the file gives it, NaN outside; empty: none
  std::string experimentUnits;
  std::vector<Stick> sticks;
  std::vector<int> stickConformer;  // 1-based file of each stick (empty: all 1)
  double scale = 1;
  // The curve's and the sticks' quantity when not the kind's (Raman intensities); "" for the
  // kind's labels.
  std::string curveLabel, stickLabel;
};

// One row per grid point ("frequency/cm-1,<curve label>[,experiment (<units>)]", blank where the
// measurement has no value), a blank line, then one row per stick ("conformer,mode,frequency/cm-1
// (scaled),<stick label>,weight"). Curve values with 9 significant digits, stick values with the
// 7 of the float32 the model keeps.
std::string SpectrumCsvText(const SpectrumTableData& data);

}  // namespace nmv
