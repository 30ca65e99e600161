// `nmv displace`: geometries moved along one mode, to start an optimisation from.
#pragma once

#include "app/command_line.h"

namespace nmv {

// Registers `nmv displace` on the parser; its run returns the exit status (0 ok, 1 load or
// write error, 2 bad usage).
BatchCommand AddDisplaceCommand(CLI::App& nmv);

}  // namespace nmv
