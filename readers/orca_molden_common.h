// Pieces shared by the ORCA and Molden readers: element symbols, atoms, and the dipole strength
// (and a transition dipole of that strength) made from an IR intensity.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/errors.h"
#include "model/molecule_model.h"
#include "model/number_text.h"
#include "readers/text_input.h"

namespace nmv::orca_molden {

// The atomic number of an element symbol of the element table (0..92), any case ("c", "CL",
// "Du" for the dummy atom); nothing for any other text.
std::optional<int> AtomicNumberOfSymbol(std::string_view symbol);

// An atom as both formats give it: atomic number and position in Angstrom.
struct Atom {
  int z = 0;
  double xyz[3] = {0, 0, 0};
};

// Atoms 1..n of the (allocated) model from `atoms`: type, element symbol, no charge, position.
void StoreAtoms(MoleculeModel& m, const std::vector<Atom>& atoms);

// Stores the dipole strength `d` of mode k in DipStrength and an electric transition dipole of that
// strength, |ElDipole|^2 = d, along (tx, ty, tz); a zero direction (a file that gives none) leaves
// ElDipole zero. The reader sets StrengthsFromFile, so the post-load steps keep D rather than
// recompute it from ElDipole.
void StoreDipoleStrength(MoleculeModel& m, int k, float d, double tx, double ty, double tz);

}  // namespace nmv::orca_molden
