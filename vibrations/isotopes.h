// Isotopes by element and mass number, and the mass changes a user asks for ("7=2H,12=13C").
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nmv {

// One isotope: element z, mass number a, mass in u, natural abundance in percent (0 for the
// radioactive 3H and 14C, which labelling studies use).
struct IsotopeData {
  int z = 0, a = 0;
  double mass = 0;
  double abundance = 0;
};

// The isotopes of element z in the table, by mass number: every stable isotope of hydrogen to
// uranium, the long-lived primordial ones (232Th, 235U, 238U ...), 3H and 14C. Empty for an
// element without any (technetium, promethium, polonium to actinium) or outside the table.
std::span<const IsotopeData> IsotopesOf(int z);

// The mass in u of the isotope with mass number a of element z, when the table has it.
std::optional<double> IsotopeMass(int z, int a);

// The most abundant natural isotope of element z; null when the element has none.
const IsotopeData* MostAbundantIsotope(int z);

// One atom, or every atom of one element, given another mass.
struct MassChange {
  int atom = 0;       // 1-based; 0: every atom of `element`
  int element = 0;    // atomic number when atom is 0
  double mass = 0;    // u
  std::string label;  // as the user wrote it ("2H", "13.00335"), for messages
};

// Parses "7=2H,12=13C,H=D,3=13.00335": left of "=" an atom number or an element symbol (every
// atom of that element), right an isotope (mass number and symbol; "D" and "T" for 2H and 3H)
// or a mass in u. The element of an isotope is checked against the atom's when the change is
// applied. Throws std::invalid_argument naming the bad item.
std::vector<MassChange> ParseMassChanges(std::string_view text);

// The same from the text of a masses file: one change per line, "ATOM MASS" or "ATOM ISOTOPE"
// separated by blanks or "="; blank lines and text after "#" are ignored. Errors name
// `name:LINE`.
std::vector<MassChange> ParseMassesFile(std::string_view text, const std::string& name);

// The isotope of an item, e.g. "13C" -> {6, 13}; "D" -> {1, 2}. Nothing when `text` is not one.
struct IsotopeName {
  int z = 0;
  int a = 0;
};
std::optional<IsotopeName> ParseIsotopeName(std::string_view text);

}  // namespace nmv
