// The mode to displace.
#include "appcore/displacement_mode.h"

#include <algorithm>

#include "derived/displaced_geometry.h"

namespace nmv {

// The selected mode comes first, then the most imaginary one; the spinner is the fallback and is
// clamped into range.
int ModeToDisplace(const MoleculeModel& m, int spinner) {
  if (m.ModeCount < 1) return 0;
  if (m.SelectedMode >= 1 && m.SelectedMode <= m.ModeCount) return m.SelectedMode;
  if (const int imaginary = MostImaginaryMode(m); imaginary != 0) return imaginary;
  return std::clamp(spinner, 1, m.ModeCount);
}

}  // namespace nmv
