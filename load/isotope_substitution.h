// Other masses on a loaded calculation: new modes from the file's Hessian.
#pragma once

#include <vector>

#include "model/isotopes.h"
#include "readers/load_context.h"

namespace nmv {

// Gives the atoms the masses asked for (the others keep the masses the file's program used) and
// replaces the modes by those of the file's Hessian with the new masses: frequencies,
// displacements, IR intensities and dipole strengths from the dipole derivatives, Raman
// activities from the polarisability derivatives. What the file holds for its own masses only
// (intensities without derivatives, rotational strengths) is not carried over; each such loss
// is one warning of the load. Throws LoadError when the file has no Hessian, or a change names
// an atom the file does not have or an isotope of another element.
void ApplyMassChanges(LoadContext& ctx, const std::vector<MassChange>& changes);

}  // namespace nmv
