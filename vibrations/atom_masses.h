// The one rule for the element and the mass of an atom, which every analysis of a loaded model
// (isotopes, kinetic energies, band character, overlaps, displacements) weighs atoms by.
#pragma once

#include <vector>

#include "model/molecule_model.h"

namespace nmv {

// The atomic number of an atom: AtomicNumber where the load set it, else AtomType read as an
// atomic number or as a short type code, as the model says; 0 when unknown.
int AtomicNumberOf(const MoleculeModel& m, int atom);

// The mass of an atom in u: the file's own mass (AtomMass, as read or as an isotope changed it),
// else the mass the file's program uses for the element (the model's MassConvention), else the
// element's standard atomic weight; 0 when the atom's element is not known.
double AtomMassOf(const MoleculeModel& m, int atom);

// The mass of element z under a program's convention; 0 for an unknown element.
double ConventionMass(MassConvention convention, int z);

// AtomMassOf of atoms 1..N at [atom - 1].
std::vector<double> AtomMasses(const MoleculeModel& m);

}  // namespace nmv
