// `nmv compare`: which mode of one calculation is which of another of the same molecule.
#pragma once

#include "app/command_line.h"

namespace nmv {

// Registers `nmv compare` on the parser; its run returns the exit status (0 ok, 1 error, 2 bad
// usage).
BatchCommand AddCompareCommand(CLI::App& nmv);

}  // namespace nmv
