// The spectrum window's sticks: the table the spectrum dialog names, read after every load and
// after new masses.
#pragma once

#include <string>

#include "appcore/viewer_state.h"

namespace nmv {

// Reads the table named by the spectrum dialog ("filename", relative to `outputDir`) into
// state.model.SpectrumTable with its chosen column. When it names the table a load of the file
// writes (SpectrumTablePath), the rows come from the model shown as it stands, not from the
// file: after new masses that table on disk still holds the file's own masses, and it is not
// written again. Returns the reason reading stopped early ("" when the table was whole); throws
// LoadError as ReadSpectrumTable does, with the rows read so far kept.
std::string ReadSpectrumSticks(ViewerState& state, const std::string& outputDir);

// The name a save or a table path is written to: `name` itself when absolute or when
// `outputDir` is the current folder, else `name` inside `outputDir`.
std::string PathInOutputDir(const std::string& outputDir, const std::string& name);

}  // namespace nmv
