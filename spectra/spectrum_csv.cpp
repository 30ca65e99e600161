// Writing the band spectrum table.
#include "spectra/spectrum_csv.h"

#include <cmath>

#include "model/number_text.h"

namespace nmv {

namespace {

// NaN turns into an empty field, so a grid point the measurement does not cover leaves its
// experiment cell blank instead of printing "nan". Other values get `digits` significant digits: 9
// by default, 7 for the stick frequency and strength.
std::string number(double v, int digits = 9) {
  if (std::isnan(v)) return "";
  return GeneralText(v, digits);
}

}  // namespace

std::string SpectrumCsvText(const SpectrumTableData& d) {
  const SpectrumKindInfo& info = InfoOf(d.kind);
  // A non-empty curveLabel replaces the kind's own label, as for Raman intensities.
  std::string s =
      "frequency/cm-1," + (d.curveLabel.empty() ? std::string(info.curveLabel) : d.curveLabel);
  const bool exp = !d.experiment.empty();
  if (exp) {
    s += ",experiment";
    if (!d.experimentUnits.empty()) s += " (" + d.experimentUnits + ")";
  }
  s += "\n";
  // Rows stop at the shorter of grid and curve. When the experiment is shorter than the grid, the
  // comma is still written, so every row keeps the same number of columns.
  for (std::size_t j = 0; j < d.grid.size() && j < d.curve.size(); ++j) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely about chained string sums here.
    s += number(d.grid[j]);
    s += ',';
    s += number(d.curve[j]);
    if (exp) {
      s += ',';
      if (j < d.experiment.size()) s += number(d.experiment[j]);
    }
    s += '\n';
  }
  s += "\nconformer,mode,frequency/cm-1 (scaled),";
  s += d.stickLabel.empty() ? std::string(info.stickLabel) : d.stickLabel;
  s += ",weight\n";
  for (std::size_t i = 0; i < d.sticks.size(); ++i) {
    const Stick& st = d.sticks[i];
    // A stick with no entry in stickConformer is counted as file 1.
    const int conformer = i < d.stickConformer.size() ? d.stickConformer[i] : 1;
    s += std::to_string(conformer) + "," + std::to_string(st.mode) + "," +
         number(d.scale * st.freq, 7) + "," + number(st.strength, 7) + "," + number(st.weight) +
         "\n";
  }
  return s;
}

}  // namespace nmv
