// `nmv spectrum`: band spectra of one or more files, against a measured spectrum, as CSV or a
// figure.
#pragma once

#include "app/command_line.h"

namespace nmv {

// Registers `nmv spectrum` on the parser; its run returns the exit status (0 ok, 1 error, 2 bad
// usage).
BatchCommand AddSpectrumCommand(CLI::App& nmv);

}  // namespace nmv
