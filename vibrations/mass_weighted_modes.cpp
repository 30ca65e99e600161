// Cartesian displacements from the eigenvectors of a mass-weighted dynamical matrix.
#include "vibrations/mass_weighted_modes.h"

#include <cmath>
#include <vector>

#include "vibrations/atom_masses.h"

namespace nmv {

void DisplacementsFromMassWeighted(MoleculeModel& m, int modes) {
  const int n = m.AtomCount;
  std::vector<double> inverseRoot(static_cast<std::size_t>(n) + 1, 0.0);
  for (int a = 1; a <= n; ++a) {
    const double mass = AtomMassOf(m, a);
    // An atom without a positive mass gets weight 0, which marks it for the check below.
    inverseRoot[a] = mass > 0 ? 1 / std::sqrt(mass) : 0;
  }
  std::vector<double> d(3 * static_cast<std::size_t>(n));
  for (int k = 1; k <= modes; ++k) {
    double length2 = 0;
    bool massless = false;
    for (int r = 1; r <= 3 * n; ++r) {
      const double e = m.CartDisp[r][k];
      // Maps rows to atoms: (r + 2) / 3 sends rows 1 to 3 to atom 1 and rows 4 to 6 to atom 2.
      const double w = inverseRoot[(r + 2) / 3];
      if (w == 0 && e != 0) massless = true;
      d[r - 1] = e * w;
      length2 += d[r - 1] * d[r - 1];
    }
    // Such a mode is skipped, so CartDisp keeps its eigenvector untouched, since it is written
    // only after this check.
    if (massless || !(length2 > 0) || !std::isfinite(length2)) continue;
    const double scale = 1 / std::sqrt(length2);
    for (int r = 1; r <= 3 * n; ++r) m.CartDisp[r][k] = static_cast<float>(d[r - 1] * scale);
  }
}

}  // namespace nmv
