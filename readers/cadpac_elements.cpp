// Element names of Cadpac mode blocks mapped onto the short type codes and atomic numbers.
#include "readers/cadpac_elements.h"

#include <iterator>
#include <string_view>

#include "model/elements.h"
#include "readers/model_helpers.h"

namespace nmv {

namespace {

struct CadpacElement {
  std::string_view name;  // as Cadpac prints it, at most eight letters
  int code;
};

constexpr CadpacElement kElements[] = {
    {"CARBON", 1},    {"OXYGEN", 2},    {"HYDROGEN", 4}, {"NITROGEN", 3},
    {"FLUORINE", 10}, {"CHLORINE", 11}, {"SULPHUR", 5},  {"PHOSPHOR", 9},
};

// The field is exactly the name padded to one column short of its width, then "x".
bool nameMatches(std::string_view field, std::string_view name, std::size_t width) {
  if (field.size() != width || field.back() != 'x') return false;
  const std::string_view padded = field.substr(0, width - 1);
  if (padded.substr(0, name.size()) != name) return false;
  return padded.find_first_not_of(' ', name.size()) == std::string_view::npos;
}

// Every element by atomic number (index 0 unused), as Cadpac prints the names: upper case, at
// most eight letters ("PHOSPHOR"). Spellings Cadpac may use besides these follow in kOtherNames.
constexpr std::string_view kElementNames[] = {
    "",         "HYDROGEN", "HELIUM",   "LITHIUM",  "BERYLLIU", "BORON",    "CARBON",   "NITROGEN",
    "OXYGEN",   "FLUORINE", "NEON",     "SODIUM",   "MAGNESIU", "ALUMINIU", "SILICON",  "PHOSPHOR",
    "SULPHUR",  "CHLORINE", "ARGON",    "POTASSIU", "CALCIUM",  "SCANDIUM", "TITANIUM", "VANADIUM",
    "CHROMIUM", "MANGANES", "IRON",     "COBALT",   "NICKEL",   "COPPER",   "ZINC",     "GALLIUM",
    "GERMANIU", "ARSENIC",  "SELENIUM", "BROMINE",  "KRYPTON",  "RUBIDIUM", "STRONTIU", "YTTRIUM",
    "ZIRCONIU", "NIOBIUM",  "MOLYBDEN", "TECHNETI", "RUTHENIU", "RHODIUM",  "PALLADIU", "SILVER",
    "CADMIUM",  "INDIUM",   "TIN",      "ANTIMONY", "TELLURIU", "IODINE",   "XENON",    "CAESIUM",
    "BARIUM",   "LANTHANU", "CERIUM",   "PRASEODY", "NEODYMIU", "PROMETHI", "SAMARIUM", "EUROPIUM",
    "GADOLINI", "TERBIUM",  "DYSPROSI", "HOLMIUM",  "ERBIUM",   "THULIUM",  "YTTERBIU", "LUTETIUM",
    "HAFNIUM",  "TANTALUM", "TUNGSTEN", "RHENIUM",  "OSMIUM",   "IRIDIUM",  "PLATINUM", "GOLD",
    "MERCURY",  "THALLIUM", "LEAD",     "BISMUTH",  "POLONIUM", "ASTATINE", "RADON",    "FRANCIUM",
    "RADIUM",   "ACTINIUM"};

struct OtherName {
  std::string_view name;
  int z;
};
constexpr OtherName kOtherNames[] = {{"SULFUR", 16}, {"ALUMINUM", 13}, {"CESIUM", 55}};

// The atomic number of the element named in the field, or 0.
int atomicNumberOfName(std::string_view field, std::size_t width) {
  for (std::size_t z = 1; z < std::size(kElementNames); ++z)
    if (nameMatches(field, kElementNames[z], width)) return static_cast<int>(z);
  for (const OtherName& o : kOtherNames)
    if (nameMatches(field, o.name, width)) return o.z;
  return 0;
}

int oneLetterCode(char c) {
  switch (c) {
    case 'C':
      return 1;
    case 'O':
      return 2;
    case 'H':
      return 4;
    case 'N':
      return 3;
    default:
      return 0;
  }
}

}  // namespace

void MapCadpacElement(LoadContext& ctx, int atom, const std::string& field, int width,
                      bool oneLetterFallback) {
  MoleculeModel& m = ctx.model;
  const auto w = static_cast<std::size_t>(width);
  int code = 0;
  for (const CadpacElement& e : kElements)
    if (nameMatches(field, e.name, w)) {
      code = e.code;
      break;
    }
  // An element the short codes do not cover keeps its own atomic number and symbol, so that it
  // is drawn and weighed as itself; only a name that is no element falls back to its letter.
  const int named = code == 0 ? atomicNumberOfName(field, w) : 0;
  if (code == 0 && named == 0 && oneLetterFallback && !field.empty())
    code = oneLetterCode(field[0]);
  m.AtomType[atom] = code;
  m.AtomSymbol[atom] = ShortTypeLabels[code];
  int z = named;
  for (int e = 1; z == 0 && code > 0 && e <= kMaxAtomicNumber; ++e)
    if (ShortCodeOfAtomicNumber(e) == code) z = e;
  if (!KeepElement(m, atom, z)) ReportUnknownAtom(ctx, atom, field);
}

}  // namespace nmv
