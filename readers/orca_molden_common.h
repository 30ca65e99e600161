// Pieces shared by the ORCA and Molden readers: element symbols, blank-separated tokens, and the
// dipole strength (and a transition dipole of that strength) made from an IR intensity.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "model/molecule_model.h"

namespace nmv::orca_molden {

// The atomic number of an element symbol of the element table (0..89), any case ("c", "CL",
// "Du" for the dummy atom); nothing for any other text.
std::optional<int> AtomicNumberOfSymbol(std::string_view symbol);

// The blank-separated tokens of `line` (blank: characters 0..32).
std::vector<std::string_view> Tokens(std::string_view line);

// Stores the dipole strength `d` of mode k in DipStrength and IrIntensity (as the Gaussian 98
// reader keeps it) and an electric transition dipole of that strength, |ElDipole|^2 = d, along
// (tx, ty, tz); a zero direction (a file that gives none) leaves ElDipole zero. The reader sets
// StrengthsFromFile, so the post-load steps keep D rather than recompute it from ElDipole.
void StoreDipoleStrength(MoleculeModel& m, int k, float d, double tx, double ty, double tz);

}  // namespace nmv::orca_molden
