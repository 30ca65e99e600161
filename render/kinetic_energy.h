// The plot window's table of relative atomic kinetic energies of the selected mode (key e).
#pragma once

#include <cstdint>
#include <vector>

#include "model/molecule_model.h"
#include "render/drawing_surface.h"
#include "render/render_error.h"
#include "render/view_transform.h"

namespace nmv {

// The plot window's caption while the table is shown.
inline constexpr const char* KineticEnergiesCaption = "<backspace> to quit";

// Mass of atom i in atomic mass units as the kinetic energies weigh it: 12, 1, 2, 16, 14, 30
// for the left-aligned labels "C ", "H ", "D ", "O ", "N ", "P " of the short-type-code
// formats; otherwise the table mass of the atom's element (AtomType is the atomic number for
// KVAT, CASTEP and CP2K, the element of the short type code for the other formats; a code
// without an element takes the table entry of that number).
// Throws RenderError for a type outside the element table.
double KineticMass(const MoleculeModel& model, int atom);

struct KineticEnergyEntry {
  int32_t atom = 0;
  float percent = 0;  // share of the mode's kinetic energy, in percent of the largest
};

// Atoms of `mode` ordered by their kinetic energy, largest first (equal values in atom order).
// All zero when no atom moves. Throws RenderError when `mode` is not 1..ModeCount.
std::vector<KineticEnergyEntry> RelativeKineticEnergies(const MoleculeModel& model, int mode);

// Replaces the whole picture (PictureWidth x PictureHeight of the last picture) with the table
// of the selected mode: a heading and the entries, each the atom number, its symbol (blanks
// trimmed) and its percentage, in 9-point text measured with the surface. Eight entries go to a
// row of cells an eighth of the width wide and a twentieth of the height high while they fit;
// otherwise as many columns as the width holds, one text line to a row, and when even those
// cannot hold every atom the last line says how many are not shown. The model is only read.
// Throws RenderError before drawing anything.
void DrawKineticEnergies(DrawingSurface& window, const MoleculeModel& model,
                         const ViewTransform& vt);

}  // namespace nmv
