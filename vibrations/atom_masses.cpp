// The element and mass of an atom of a loaded model.
#include "vibrations/atom_masses.h"

#include <algorithm>
#include <cmath>

#include "model/elements.h"

namespace nmv {

int AtomicNumberOf(const MoleculeModel& m, int atom) {
  if (atom < 1 || atom > m.AtomCount) return 0;
  if (atom < static_cast<int>(m.AtomicNumber.size()) && m.AtomicNumber[atom] > 0)
    return m.AtomicNumber[atom];
  const int type = m.AtomType[atom];
  if (m.AtomTypeIsAtomicNumber) return type > 0 && type <= kMaxAtomicNumber ? type : 0;
  for (int z = 1; type > 0 && z <= kMaxAtomicNumber; ++z)
    if (ShortCodeOfAtomicNumber(z) == type) return z;
  return 0;
}

double ConventionMass(MassConvention convention, int z) {
  if (z < 1 || z > kMaxAtomicNumber) return 0;
  switch (convention) {
    case MassConvention::StandardWeights:
    case MassConvention::MostAbundantIsotope:
    case MassConvention::Turbomole:
      break;
  }
  return AtomicMasses[static_cast<std::size_t>(z)];
}

double AtomMassOf(const MoleculeModel& m, int atom) {
  if (atom < 1 || atom > m.AtomCount) return 0;
  if (atom < static_cast<int>(m.AtomMass.size())) {
    const double own = m.AtomMass[atom];
    if (own > 0 && std::isfinite(own)) return own;
  }
  return ConventionMass(m.Masses, AtomicNumberOf(m, atom));
}

std::vector<double> AtomMasses(const MoleculeModel& m) {
  std::vector<double> masses(static_cast<std::size_t>(std::max(m.AtomCount, 0)));
  for (int a = 1; a <= m.AtomCount; ++a) masses[static_cast<std::size_t>(a - 1)] = AtomMassOf(m, a);
  return masses;
}

}  // namespace nmv
