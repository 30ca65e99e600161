// Cartesian displacements from the eigenvectors of a mass-weighted dynamical matrix (phonons).
#pragma once

#include "model/molecule_model.h"

namespace nmv {

// Turns modes 1..`modes` of CartDisp from eigenvectors e of the mass-weighted dynamical matrix
// (what phonopy, CASTEP and VASP print) into Cartesian displacements: atom i moves along
// e_i / sqrt(m_i), m_i its mass by AtomMassOf. Each mode is then scaled to unit length over all
// 3N coordinates, the scale of the modes Gaussian and CP2K print and of the modes computed from a
// Hessian. A mode of zero length, or one that moves an atom of unknown mass, is left as it was.
void DisplacementsFromMassWeighted(MoleculeModel& m, int modes);

}  // namespace nmv
