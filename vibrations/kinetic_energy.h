// The relative kinetic energies of the atoms in a normal mode: which atoms move, weighed by mass.
#pragma once

#include <cstdint>
#include <vector>

#include "model/molecule_model.h"

namespace nmv {

struct KineticEnergyEntry {
  int32_t atom = 0;
  float percent = 0;  // share of the mode's kinetic energy, in percent of the largest
};

// Atoms of `mode` ordered by their kinetic energy m |d|^2, largest first (equal values in atom
// order), d the atom's Cartesian displacement (CartDisp) and m its mass by the model's mass rule
// (AtomMassOf: the file's or an isotope's mass, else the program's convention, else the standard
// weight), in percent of the largest. All zero when no atom moves.
// Throws std::invalid_argument when `mode` is not 1..ModeCount, when the displacements are not
// loaded, or when an atom that moves has no mass (no mass and no known element).
std::vector<KineticEnergyEntry> RelativeKineticEnergies(const MoleculeModel& model, int mode);

}  // namespace nmv
