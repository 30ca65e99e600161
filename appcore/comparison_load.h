// The second file of a comparison, loaded apart from the file shown.
#pragma once

#include <string>

#include "model/form_state.h"
#include "model/molecule_model.h"
#include "readers/load_context.h"

namespace nmv {

// Loads `path` with the format its content shows into a model of its own; its side files go to
// a temporary folder that is removed afterwards, so the loaded file's side files and vimo.par
// stay as they are. Throws std::runtime_error for content of no known format and for a file
// without atoms, and what the load throws.
MoleculeModel LoadForComparison(const std::string& path, const TspectraformState& spectra,
                                UserDialog& user);

}  // namespace nmv
