// The viewer's state after the model shown was replaced: by a load, or by new masses.
#pragma once

#include <string>

#include "appcore/viewer_state.h"

namespace nmv {

// After the model shown changed: the spectrum window's sticks are read again (ReadSpectrumSticks
// into a table emptied first; a table that does not read leaves none, and the spectrum dialog's
// OK says why), so they never belong to another model.
void RereadSpectrumSticks(ViewerState& state, const std::string& outputDir);

// After a load of `path` that replaced the model: the picture's mouse shift is back at 0, the
// open dialog starts in the file's folder, the masses are the file's own, the model is kept as
// loaded (what new masses apply to), and the sticks are read again.
void AfterLoad(ViewerState& state, const std::string& path, const std::string& outputDir);

}  // namespace nmv
