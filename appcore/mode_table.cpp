// The mode table's columns and cells.
#include "appcore/mode_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/number_text.h"
#include "spectra/raman_intensity.h"

namespace nmv {

namespace {

// The value of a per-mode array the reader may have left short.
float at(const Array1<float>& values, int mode) {
  // Values are indexed by mode from 1, and a mode past the array's end reads as 0, as if the file
  // gave nothing.
  return mode < static_cast<int>(values.size()) ? values[mode] : 0.0f;
}

bool anyNonZero(const Array1<float>& values, int modes) {
  for (int k = 1; k <= modes; ++k) {
    const float v = at(values, k);
    // An unknown value does not count, so a column holding only zeros and unknowns is left out.
    if (v != 0 && !IsUnknownValue(v)) return true;
  }
  return false;
}

ModeTableCell number(float v, double factor, int decimals) {
  // An unknown value sorts as NaN and shows the word "unknown" instead of a number.
  if (IsUnknownValue(v)) return {std::numeric_limits<double>::quiet_NaN(), "unknown"};
  const double x = static_cast<double>(v) * factor;
  return {x, FixedText(x, decimals)};
}

}  // namespace

const char* ModeTableHeader(ModeTableColumn column) {
  switch (column) {
    case ModeTableColumn::Mode:
      return "Mode";
    case ModeTableColumn::Frequency:
      return "Frequency / cm-1";
    case ModeTableColumn::IrIntensity:
      return "IR intensity / km mol-1";
    case ModeTableColumn::DipoleStrength:
      return "D / 1e-40 esu2 cm2";
    case ModeTableColumn::RotatoryStrength:
      return "R / 1e-44 esu2 cm2";
    case ModeTableColumn::RamanActivity:
      return "Raman activity / A4 amu-1";
    case ModeTableColumn::Depolarisation:
      return "Depolarisation";
    case ModeTableColumn::BandCharacter:
      return "Band character";
  }
  return "";
}

ModeTable BuildModeTable(const MoleculeModel& m, const std::vector<std::string>& bandCharacter) {
  ModeTable t;
  // Rows stop at the smaller of ModeCount and the arrays' capacity, and a negative count gives no
  // rows.
  const int modes = std::max(0, std::min(m.ModeCount, m.ModeCapacity()));
  using C = ModeTableColumn;
  t.columns = {C::Mode, C::Frequency};
  // Exactly one of IR intensity and D is always present, so every table has at least three
  // columns.
  t.columns.push_back(anyNonZero(m.IrIntensity, modes) ? C::IrIntensity : C::DipoleStrength);
  if (anyNonZero(m.RotStrength, modes)) t.columns.push_back(C::RotatoryStrength);
  if (anyNonZero(m.RamanActivity, modes)) t.columns.push_back(C::RamanActivity);
  bool depolarisation = false;
  // The scan stops at the first mode that has a ratio, since one such mode is enough to add the
  // column.
  for (int k = 1; k <= modes && !depolarisation; ++k)
    depolarisation = DepolarisationOf(m, k).has_value();
  if (depolarisation) t.columns.push_back(C::Depolarisation);
  if (!bandCharacter.empty()) t.columns.push_back(C::BandCharacter);
  // Headers are built from the same column list as the cells, so the two stay in step.
  for (C c : t.columns) t.headers.emplace_back(ModeTableHeader(c));

  for (int k = 1; k <= modes; ++k) {
    ModeTableRow row;
    row.mode = k;
    for (C c : t.columns) {
      switch (c) {
        case C::Mode:
          row.cells.push_back({static_cast<double>(k), std::to_string(k)});
          break;
        case C::Frequency:
          // Frequencies show 2 decimals, and the other numbers show 4.
          row.cells.push_back(number(at(m.Freq, k), 1, 2));
          break;
        case C::IrIntensity:
          row.cells.push_back(number(at(m.IrIntensity, k), 1, 4));
          break;
        // The model keeps D in 1e-36 and R in 1e-36 esu^2 cm^2.
        case C::DipoleStrength:
          // The factors turn the model's units into the headers' units: a D of 0.0123 (in 1e-36)
          // becomes 123.0000 in 1e-40, and R is scaled by 1e8 into 1e-44.
          row.cells.push_back(number(at(m.DipStrength, k), 1e4, 4));
          break;
        case C::RotatoryStrength:
          row.cells.push_back(number(at(m.RotStrength, k), 1e8, 4));
          break;
        case C::RamanActivity:
          row.cells.push_back(number(at(m.RamanActivity, k), 1, 4));
          break;
        case C::Depolarisation:
          // Only a band with a Raman activity has a ratio; another's is noise.
          if (const auto ratio = DepolarisationOf(m, k))
            row.cells.push_back(number(*ratio, 1, 4));
          else
            row.cells.push_back({std::numeric_limits<double>::quiet_NaN(), "-"});
          break;
        case C::BandCharacter: {
          // bandCharacter is indexed by mode, so entry 0 is unused, and a mode beyond its end gets
          // an empty cell.
          const std::string words =
              k < static_cast<int>(bandCharacter.size()) ? bandCharacter[k] : std::string();
          // Every band-character cell carries 0 as its value, so these cells differ only in their
          // text.
          row.cells.push_back({0, words});
          break;
        }
      }
    }
    t.rows.push_back(std::move(row));
  }
  return t;
}

}  // namespace nmv
