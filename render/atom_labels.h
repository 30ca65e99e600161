// Where an atom's symbol and number go in the pictures and the kinetic-energy table.
#pragma once

#include <string>

#include "model/molecule_model.h"
#include "render/drawing_surface.h"

namespace nmv {

// The symbol as it is shown: the two-character AtomSymbol without the blank the readers pad it
// with ("H ", " O" and "Cl" become "H", "O", "Cl"). The model keeps the padded form, which the
// written files and the mass table compare against.
std::string ShownSymbol(const std::string& atomSymbol);

// The label of atom `atom` in the pictures and tables: its symbol as its isotope names it
// (AtomIsotopeSymbol: "D" for a deuterium, "13C" for a carbon-13, else ShownSymbol).
std::string ShownAtomSymbol(const MoleculeModel& model, int atom);

// The blank between a symbol and the number after it, in pixels: a fifth of the text height,
// at least 1.
int LabelGap(const DrawingSurface& surface);

// The x at which the number goes when the shown symbol `symbol` is drawn at `symbolX`: after
// the symbol's measured width and the gap, so that "Cl" and "4" never overlap and every symbol
// is followed by the same space whatever its width or padding.
int NumberAfterSymbolX(const DrawingSurface& surface, int symbolX, const std::string& symbol);

}  // namespace nmv
