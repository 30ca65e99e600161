// Starting the viewer: `nmv`, `nmv FILE [--format NAME] [--wave-vector K]`.
#pragma once

#include <string>
#include <vector>

namespace nmv {

// Parses the viewer's arguments (after the program name), creates the application and the
// viewer, shows the main form, loads FILE when given and runs the event loop. Returns the exit
// status: 2 for bad usage, 1 when no display is available (with the batch command line that
// works without one).
int RunViewer(int argc, char** argv, const std::vector<std::string>& args);

}  // namespace nmv
