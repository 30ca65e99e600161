// The plot window's table of relative atomic kinetic energies of the selected mode (key e).
#pragma once

#include "model/molecule_model.h"
#include "render/drawing_surface.h"
#include "render/render_error.h"
#include "render/view_transform.h"
#include "vibrations/kinetic_energy.h"

namespace nmv {

// The plot window's caption while the table is shown.
inline constexpr const char* KineticEnergiesCaption = "<backspace> to quit";

// Replaces the whole picture (PictureWidth x PictureHeight of the last picture) with the table
// of the selected mode (RelativeKineticEnergies): a heading and the entries, each the atom
// number, its symbol (AtomIsotopeSymbol: "D" after H=D) and its percentage, in 9-point text
// measured with the surface. Eight entries go to a row of cells an eighth of the width wide and a
// twentieth of the height high while they fit; otherwise as many columns as the width holds, one
// text line to a row, and when even those cannot hold every atom the last line says how many are
// not shown. The model is only read. Throws RenderError (the message of RelativeKineticEnergies)
// before drawing anything.
void DrawKineticEnergies(DrawingSurface& window, const MoleculeModel& model,
                         const ViewTransform& vt);

}  // namespace nmv
