// Which rigid motions of a loaded model are no vibrations: a crystal's cell or a molecule.
#pragma once

#include <span>

#include "model/molecule_model.h"

namespace nmv {

// How stiff the rigid motions of a Hessian are: the Rayleigh quotients of the mass-weighted
// Hessian along the mass-weighted translations and the rotations about the centre of mass
// (orthonormalised, the rotations after the translations), as wavenumbers in cm-1 (a negative
// quotient gives a negative wavenumber).
struct RigidMotionStiffness {
  double translations = 0;  // the largest |wavenumber| of the three translations
  double rotations = 0;     // the largest |wavenumber| of the rotations (0 when there are none)
  int rotationCount = 0;    // 3, 2 for atoms on a line, 0 for one atom
  // The rotations cost no more energy than the Hessian's noise: a molecule, whose rotations are
  // free, and not a crystal's cell, whose bonds to the neighbouring cells a rotation strains.
  bool RotationsFree() const;
};

// The stiffness of `hessian` (3N x 3N, row-major, hartree/bohr^2) for `masses` (N, amu) at
// `coords` (3N, any length unit). Throws std::invalid_argument for sizes that do not agree or a
// mass that is not positive.
RigidMotionStiffness StiffnessOfRigidMotions(std::span<const double> hessian,
                                             std::span<const double> masses,
                                             std::span<const double> coords);

// Settles Periodic and PeriodicBasis from the facts of the model: Periodic as the reader set it
// from the file (a cell with periodic boundary conditions), then, when the model holds a full
// Hessian, from its rotations: a cell whose rotations are free holds a molecule (Periodic false),
// one whose rotations are stiff is a crystal. PeriodicBasis says which fact decided.
void SettleRigidMotions(MoleculeModel& m);

}  // namespace nmv
