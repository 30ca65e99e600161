// Element tables by atomic number and the short type codes of the force-field formats.
#pragma once

#include <array>
#include <string>

namespace nmv {

// Hydrogen to uranium: every element with a stable or primordial isotope.
constexpr int kMaxAtomicNumber = 92;
constexpr int kMaxShortTypeCode = 14;

// Two-character labels, right-aligned one-letter symbols (" C"); index 0 is the dummy atom "Du".
extern const std::array<const char*, kMaxAtomicNumber + 1> ElementSymbols;
extern const std::array<double, kMaxAtomicNumber + 1> AtomicMasses;
// Bond radii in Angstrom.
extern const std::array<float, kMaxAtomicNumber + 1> BondRadiiByZ;
extern const std::array<float, kMaxShortTypeCode + 1> BondRadiiByType;
// Labels the short-code readers write ("C ", left-aligned); "X " where the table has none.
extern const std::array<const char*, kMaxShortTypeCode + 1> ShortTypeLabels;

// Label of a KVAT/OLD type code: "Du", " C", " O", " N", " H", " S" for 0..5, " X" above.
std::string OldTypeSymbol(int code);

// Short type code of an atomic number as the Gaussian and Cadpac readers map it, or -1 when
// the element has no code (the reader then stores 0 / "X " and reports "unknown atom ").
int ShortCodeOfAtomicNumber(int z);

}  // namespace nmv
