// Element names of Cadpac mode blocks mapped onto the short type codes.
#include "readers/cadpac_elements.h"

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
  int code = 0;
  for (const CadpacElement& e : kElements)
    if (nameMatches(field, e.name, static_cast<std::size_t>(width))) {
      code = e.code;
      break;
    }
  if (code == 0 && oneLetterFallback && !field.empty()) code = oneLetterCode(field[0]);
  ctx.model.AtomType[atom] = code;
  ctx.model.AtomSymbol[atom] = ShortTypeLabels[code];
  if (code == 0) ReportUnknownAtom(ctx, atom, field);
}

}  // namespace nmv
