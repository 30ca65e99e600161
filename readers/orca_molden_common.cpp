// Pieces shared by the ORCA and Molden readers.
#include "readers/orca_molden_common.h"

#include <cctype>
#include <cmath>

#include "model/elements.h"

namespace nmv::orca_molden {

namespace {

// Casting through unsigned char keeps std::toupper from seeing a negative value for bytes above
// 127.
char upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

std::optional<int> AtomicNumberOfSymbol(std::string_view symbol) {
  if (symbol.empty() || symbol.size() > 2) return std::nullopt;
  for (int z = 0; z <= kMaxAtomicNumber; ++z) {
    std::string_view s = ElementSymbols[z];
    // A table symbol stored with a leading blank loses it before the length test, so a one-letter
    // entry like " C" still matches "c".
    if (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    if (s.size() != symbol.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < s.size() && same; ++i) same = upper(s[i]) == upper(symbol[i]);
    if (same) return z;
  }
  return std::nullopt;
}

void StoreAtoms(MoleculeModel& m, const std::vector<Atom>& atoms) {
  // Model rows are 1-based, so atoms[0] goes to row 1.
  for (std::size_t i = 1; i <= atoms.size(); ++i) {
    const Atom& a = atoms[i - 1];
    const int r = static_cast<int>(i);
    m.AtomType[r] = a.z;
    m.AtomSymbol[r] = ElementSymbols[a.z];
    m.AtomCharge[r] = 0.0f;
    for (int c = 1; c <= 3; ++c) m.Coords[r][c] = static_cast<float>(a.xyz[c - 1]);
  }
}

void StoreDipoleStrength(MoleculeModel& m, int k, float d, double tx, double ty, double tz) {
  m.DipStrength[k] = d;
  const double t = std::sqrt(tx * tx + ty * ty + tz * tz);
  // The negated tests also catch NaN: a zero or NaN direction, or a negative or NaN strength,
  // leaves ElDipole untouched, with DipStrength already stored.
  if (!(t > 0.0) || !(d >= 0.0f)) return;
  // f = sqrt(d)/|t| gives the squared length d: d = 4, t = (3, 0, 4) gives f = 0.4 and ElDipole
  // (1.2, 0, 1.6), of length 2.
  const double f = std::sqrt(static_cast<double>(d)) / t;
  m.ElDipole[k][1] = static_cast<float>(tx * f);
  m.ElDipole[k][2] = static_cast<float>(ty * f);
  m.ElDipole[k][3] = static_cast<float>(tz * f);
}

}  // namespace nmv::orca_molden
