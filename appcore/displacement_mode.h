// The mode the viewer's "Save displaced geometry" moves along.
#pragma once

#include "model/molecule_model.h"

namespace nmv {

// The mode shown (model.SelectedMode) when it is one of the model's; else the most imaginary
// mode; else the spinner's mode `spinner` clamped to 1..ModeCount. 0 when the model has no mode.
int ModeToDisplace(const MoleculeModel& model, int spinner);

}  // namespace nmv
