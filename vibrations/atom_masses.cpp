// The element and mass of an atom of a loaded model.
#include "vibrations/atom_masses.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "model/elements.h"
#include "model/number_text.h"
#include "vibrations/isotopes.h"

namespace nmv {

namespace {

// The element a two-character atom symbol names (" C", "Cl", "h "), 0 for none; case is ignored.
int elementOfSymbol(std::string_view symbol) {
  // Blanks are trimmed on both sides before comparing, so " C" and "c " both match carbon by a
  // case-insensitive scan over all elements.
  symbol = TrimBlanks(symbol);
  if (symbol.empty()) return 0;
  for (int z = 1; z <= kMaxAtomicNumber; ++z) {
    const std::string_view name = TrimBlanks(ElementSymbols[static_cast<std::size_t>(z)]);
    if (name.size() == symbol.size() &&
        std::equal(name.begin(), name.end(), symbol.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        }))
      return z;
  }
  return 0;
}

// Turbomole's atomic weights as its aoforce prints them ("ATOMIC WEIGHTS (average over the
// natural occurance of isotops)"), by atomic number; 0 where no output has shown the element's.
constexpr double kTurbomoleWeights[] = {0, 1.00797, 0, 0, 0, 0, 12.01115, 14.00670, 15.99940};

}  // namespace

// Atoms are numbered from 1 and each per-atom vector is indexed by that number directly. Sources
// are tried in order: a positive AtomicNumber entry, then AtomType, then the symbol; an
// out-of-range AtomicNumber gives 0 without trying the others.
int AtomicNumberOf(const MoleculeModel& m, int atom) {
  if (atom < 1 || atom > m.AtomCount) return 0;
  if (atom < static_cast<int>(m.AtomicNumber.size()) && m.AtomicNumber[atom] > 0)
    return m.AtomicNumber[atom] <= kMaxAtomicNumber ? m.AtomicNumber[atom] : 0;
  const int type = atom < static_cast<int>(m.AtomType.size()) ? m.AtomType[atom] : 0;
  if (m.AtomTypeIsAtomicNumber) {
    if (type > 0 && type <= kMaxAtomicNumber) return type;
  } else {
    // AtomType holds a short code here, so the element is found by a reverse scan over
    // ShortCodeOfAtomicNumber.
    for (int z = 1; type > 0 && z <= kMaxAtomicNumber; ++z)
      if (ShortCodeOfAtomicNumber(z) == type) return z;
  }
  return atom < static_cast<int>(m.AtomSymbol.size()) ? elementOfSymbol(m.AtomSymbol[atom]) : 0;
}

// Any convention without an entry for z falls back to the standard table; for example, Turbomole
// gives 15.99940 for z = 8, but for z = 2 its weight is 0, so AtomicMasses[2] is used.
double ConventionMass(MassConvention convention, int z) {
  if (z < 1 || z > kMaxAtomicNumber) return 0;
  switch (convention) {
    case MassConvention::StandardWeights:
      break;
    case MassConvention::MostAbundantIsotope:
      if (const IsotopeData* i = MostAbundantIsotope(z)) return i->mass;
      break;
    case MassConvention::Turbomole:
      if (static_cast<std::size_t>(z) < std::size(kTurbomoleWeights) && kTurbomoleWeights[z] > 0)
        return kTurbomoleWeights[z];
      break;
  }
  return AtomicMasses[static_cast<std::size_t>(z)];
}

// A mass stored on the atom wins only when it is positive and finite; zero, negative, NaN or
// infinite values fall back to the convention's mass for its element.
double AtomMassOf(const MoleculeModel& m, int atom) {
  if (atom < 1 || atom > m.AtomCount) return 0;
  if (atom < static_cast<int>(m.AtomMass.size())) {
    const double own = m.AtomMass[atom];
    if (own > 0 && std::isfinite(own)) return own;
  }
  return ConventionMass(m.Masses, AtomicNumberOf(m, atom));
}

std::vector<double> AtomMasses(const MoleculeModel& m) {
  // The result is 0-based (masses[0] belongs to atom 1), and a negative AtomCount gives an empty
  // vector.
  std::vector<double> masses(static_cast<std::size_t>(std::max(m.AtomCount, 0)));
  for (int a = 1; a <= m.AtomCount; ++a) masses[static_cast<std::size_t>(a - 1)] = AtomMassOf(m, a);
  return masses;
}

std::string AtomIsotopeSymbol(const MoleculeModel& m, int atom) {
  std::string symbol(atom >= 1 && atom < static_cast<int>(m.AtomSymbol.size())
                         ? TrimBlanks(m.AtomSymbol[atom])
                         : std::string_view());
  const int z = AtomicNumberOf(m, atom);
  if (z < 1) return symbol;
  const double mass = AtomMassOf(m, atom);
  constexpr double kSameMass = 0.05;  // u: isotopes lie about 1 u apart
  // A mass within 1e-4 u of the convention's or the standard weight is not an isotope change, so
  // the plain symbol is kept.
  if (std::abs(mass - ConventionMass(m.Masses, z)) < 1e-4 ||
      std::abs(mass - AtomicMasses[static_cast<std::size_t>(z)]) < 1e-4)
    return symbol;
  const IsotopeData* nearest = nullptr;
  // Picks the isotope closest to the mass among those within 0.05 u; if none qualifies, the plain
  // symbol is returned.
  for (const IsotopeData& i : IsotopesOf(z))
    if (std::abs(i.mass - mass) < kSameMass &&
        (!nearest || std::abs(i.mass - mass) < std::abs(nearest->mass - mass)))
      nearest = &i;
  // The most abundant isotope is not labelled, so a mass matching it also shows the bare symbol.
  if (!nearest || nearest == MostAbundantIsotope(z)) return symbol;
  // Hydrogen isotopes 2 and 3 get D and T; any other isotope is labelled by its mass number, for
  // example 13 with C gives "13C".
  if (z == 1 && nearest->a == 2) return "D";
  if (z == 1 && nearest->a == 3) return "T";
  return std::to_string(nearest->a) +
         std::string(TrimBlanks(ElementSymbols[static_cast<std::size_t>(z)]));
}

}  // namespace nmv
