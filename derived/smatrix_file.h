// The S-matrix file "filef.inp" that CASTEP, VASP and CP2K loads leave for the KVAT force-field
// program.
#pragma once

#include <optional>
#include <string>

#include "model/molecule_model.h"

namespace nmv {

// The file's text, CR LF line ends: "M M N" (5 characters each); per atom the atomic number (4)
// and x y z (10.5); the heading " Atom Mode X-disp y-disp z-disp"; per atom and mode, atom-major,
// the two numbers (5 each) and the displacement rows of the atom (12.6); M; the M frequencies
// (12.3) six to a line, the last line without a line end unless it holds six.
// M is ModeCount, N AtomCount. The rows are CartDisp as the file gives the modes: for a phonon
// file the eigenvectors of the mass-weighted dynamical matrix, so the load passes the model as
// read, before its modes became Cartesian displacements.
std::string SMatrixFileText(const MoleculeModel& m);

// Writes SMatrixFileText whole to `path` (replacing any earlier file). Returns the reason on
// failure, nothing on success.
std::optional<std::string> WriteSMatrixFile(const MoleculeModel& m, const std::string& path);

}  // namespace nmv
