// Other masses on a loaded calculation: new modes from the file's Hessian.
#pragma once

#include <string>
#include <vector>

#include "model/molecule_model.h"
#include "vibrations/isotopes.h"

namespace nmv {

// Gives the atoms the masses asked for (the others keep the masses the file's program used) and
// replaces the modes by those of the file's Hessian with the new masses: frequencies,
// displacements, IR intensities and dipole strengths from the dipole derivatives, Raman
// activities from the polarisability derivatives. What the file holds for its own masses only
// (intensities without derivatives, rotational strengths) is not carried over; each such loss
// is one warning, returned. Whether the rotations are vibrations follows the model's Periodic.
// `source` (the file's name) starts every message. Throws LoadError when the file has no
// Hessian, or a change names an atom the file does not have or an isotope of another element;
// the model is then unchanged.
std::vector<std::string> ApplyMassChanges(MoleculeModel& m, const std::vector<MassChange>& changes,
                                          const std::string& source);

}  // namespace nmv
