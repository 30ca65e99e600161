// Relative atomic kinetic energies of one mode.
#include "vibrations/kinetic_energy.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "model/number_text.h"
#include "vibrations/atom_masses.h"

namespace nmv {

std::vector<KineticEnergyEntry> RelativeKineticEnergies(const MoleculeModel& model, int mode) {
  const int n = model.AtomCount;
  // CartDisp column 0 is unused, so the number of usable modes is limited both by ModeCount and by
  // the columns actually present.
  const int modes = std::min(model.ModeCount, model.CartDisp.cols() - 1);
  if (mode < 1 || mode > modes)
    throw std::invalid_argument("No kinetic energies to show: mode " + std::to_string(mode) +
                                " is not one of the modes 1.." + std::to_string(model.ModeCount));
  // Atom i's x, y and z sit in rows 3i-2 to 3i (atom 2 uses rows 4, 5, 6), so 3N + 1 rows are
  // needed.
  if (model.CartDisp.rows() < 3 * n + 1)
    throw std::invalid_argument("No kinetic energies to show: the displacements of " +
                                std::to_string(n) + " atoms are not loaded");

  std::vector<KineticEnergyEntry> list(static_cast<std::size_t>(n));
  float largest = 0;
  for (int i = 1; i <= n; ++i) {
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
      const double l = model.CartDisp[3 * i - 2 + k][mode];
      sum += l * l;
    }
    const double mass = AtomMassOf(model, i);
    // An atom of unknown element that stays put (a dummy atom) weighs nothing here.
    if (!(mass > 0) && sum != 0)
      throw std::invalid_argument("Atom " + std::to_string(i) + " (" +
                                  std::string(TrimBlanks(model.AtomSymbol[i])) +
                                  ") has no mass and no known element; the kinetic energies "
                                  "cannot be weighed");
    // The value is the mass times the squared displacement. The factor 1/2 of kinetic energy is
    // left out because only ratios to the largest are reported.
    const float t = mass > 0 ? static_cast<float>(mass * sum) : 0.0f;  // scaled below
    list[static_cast<std::size_t>(i - 1)] = {i, t};
    largest = std::max(largest, t);
  }
  // When no atom moves, every entry stays 0 and division by zero is avoided. Otherwise the largest
  // becomes 100.
  if (largest != 0)
    for (KineticEnergyEntry& e : list)
      e.percent = static_cast<float>(e.percent / static_cast<double>(largest) * 100.0);
  // Sorting is by falling share; stable_sort keeps equal shares in atom order.
  std::stable_sort(list.begin(), list.end(),
                   [](const KineticEnergyEntry& a, const KineticEnergyEntry& b) {
                     return a.percent > b.percent;
                   });
  return list;
}

}  // namespace nmv
