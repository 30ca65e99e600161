// Other masses on the loaded calculation as a transformation of the model as loaded: nothing is
// read again, no file is written, the list is parsed once.
#pragma once

#include <string>
#include <vector>

#include "model/form_state.h"
#include "model/molecule_model.h"

namespace nmv {

struct MassChangeOutcome {
  MoleculeModel model;                // the model to show
  std::vector<std::string> warnings;  // what the new masses could not carry over
  std::string list;                   // the list as applied, blanks trimmed; "" for the file's
};

// Parses `list` (as `--isotope` takes it) and applies it to a copy of `loaded`, the model as the
// load left it; a blank list gives `loaded` back unchanged. What the view set on the model shown
// (`shown`: the mode range and the mode selected, the plot shift) carries over. `source` (the
// file's name) starts the messages. Throws std::runtime_error "Isotopes: ..." for a list that
// does not parse and LoadError for a file without a Hessian or a change that does not fit it;
// nothing is changed then.
MassChangeOutcome ChangeMasses(const MoleculeModel& loaded, const MoleculeModel& shown,
                               const std::string& list, const std::string& source);

// The main form's mode fields after the modes were replaced: "Last mode" and the spinner's
// limits take the mode count; the spinner keeps its mode while it still names one, else it
// shows the last mode, as a load does; the "cm-1" field follows it.
void ShowModeRange(TForm2State& form, MoleculeModel& model);

}  // namespace nmv
