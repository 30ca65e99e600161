// The one rule for the element and the mass of an atom, which every analysis of a loaded model
// (isotopes, kinetic energies, band character, overlaps, displacements) weighs atoms by, and the
// name of the isotope an atom's mass makes it.
#pragma once

#include <string>
#include <vector>

#include "model/molecule_model.h"

namespace nmv {

// The atomic number of an atom: AtomicNumber where the load set it, else AtomType read as an
// atomic number or as a short type code, as the model says, else the element the atom symbol
// names; 0 when unknown.
int AtomicNumberOf(const MoleculeModel& m, int atom);

// The mass of an atom in u: the file's own mass (AtomMass, as read or as an isotope changed it),
// else the mass the file's program uses for the element (the model's MassConvention), else the
// element's standard atomic weight; 0 when the atom's element is not known.
double AtomMassOf(const MoleculeModel& m, int atom);

// The mass of element z in u under a program's convention; 0 for an unknown element.
//   StandardWeights      the standard atomic weight (AtomicMasses)
//   MostAbundantIsotope  the mass of the element's most abundant isotope (vibrations/isotopes.h);
//                        the standard weight for an element without a stable isotope
//   Turbomole            the weights Turbomole's aoforce prints (H 1.00797, C 12.01115,
//                        N 14.00670, O 15.99940); the standard weight for the other elements
double ConventionMass(MassConvention convention, int z);

// AtomMassOf of atoms 1..N at [atom - 1].
std::vector<double> AtomMasses(const MoleculeModel& m);

// How an atom is named where its isotope matters (atom labels, band character, tables): "D" or
// "T" for hydrogen of mass 2 or 3, the mass number and symbol ("13C", "18O") for another isotope
// that is not the element's most abundant one; otherwise the atom symbol without blanks ("C",
// "Cl"). The isotope is the one within 0.05 u of AtomMassOf; a mass equal to the program's
// convention mass or to the standard weight is the element's own.
std::string AtomIsotopeSymbol(const MoleculeModel& m, int atom);

}  // namespace nmv
