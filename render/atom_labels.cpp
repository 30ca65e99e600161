// One placement rule for atom symbols and numbers.
#include "render/atom_labels.h"

#include <algorithm>

#include "model/number_text.h"
#include "vibrations/atom_masses.h"

namespace nmv {

std::string ShownSymbol(const std::string& atomSymbol) {
  return std::string(TrimBlanks(atomSymbol));
}

std::string ShownAtomSymbol(const MoleculeModel& model, int atom) {
  return AtomIsotopeSymbol(model, atom);
}

// A text height of 12 gives a gap of 2; any height under 10 gives 1.
int LabelGap(const DrawingSurface& surface) {
  return std::max(1, surface.TextHeight() / 5);
}

// Example: a symbol at x 10 that measures 14 wide, with a gap of 2, puts the number at x 26.
int NumberAfterSymbolX(const DrawingSurface& surface, int symbolX, const std::string& symbol) {
  return symbolX + surface.TextWidth(symbol) + LabelGap(surface);
}

}  // namespace nmv
