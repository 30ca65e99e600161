// Where the viewer's save dialogs start: a user saving several pictures wants the folder of the
// last one, not the input file's folder every time.
#pragma once

#include <string>

#include "appcore/viewer_state.h"

namespace nmv {

// The folder of the last file saved (state.LastSaveDir), else the open dialog's folder (the
// loaded file's, state.form.InitialDir).
std::string SaveDialogFolder(const ViewerState& state);

// Remembers the folder of `path`, a file just written (made absolute against the current
// folder), as state.LastSaveDir.
void RememberSaveFolder(ViewerState& state, const std::string& path);

}  // namespace nmv
