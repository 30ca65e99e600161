// Geometries moved along one normal mode: by Angstrom of the atom that moves most, or by the
// dimensionless normal coordinate.
#pragma once

#include <vector>

#include "model/molecule_model.h"

namespace nmv {

// What the amplitude measures: Angstrom of the atom that moves most, or the dimensionless
// normal coordinate q (x = x0 + q sqrt(hbar / (mu omega)) d, d the unit displacement, mu its
// reduced mass sum(m d^2) with the masses of AtomMassOf).
enum class DisplacementUnit { Angstrom, NormalCoordinate };

struct DisplacedFrame {
  double amplitude = 0;        // in the request's unit, signed
  std::vector<double> coords;  // 3N, Angstrom
};

// The frames from -A to +A: the two ends for steps < 3, else `steps` evenly spaced (the middle
// one the geometry as loaded when steps is odd). Throws std::invalid_argument for a mode outside
// 1..ModeCount, a mode that does not move, (q) a zero frequency or an atom that moves without a
// mass.
std::vector<DisplacedFrame> DisplacedGeometries(const MoleculeModel& m, int mode, double amplitude,
                                                DisplacementUnit unit, int steps);

// The mode a saddle point is left along: the most negative frequency, or 0 when none is.
int MostImaginaryMode(const MoleculeModel& m);

// The zero-point length sqrt(hbar / (mu omega)) in Angstrom of an oscillator of reduced mass
// `reducedMass` (u) and wavenumber `wavenumber` (cm-1, > 0).
double ZeroPointLength(double reducedMass, double wavenumber);

}  // namespace nmv
