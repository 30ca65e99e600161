// `nmv report`: the web report of one or more calculations, one HTML file to open in a browser.
#pragma once

#include "app/command_line.h"

namespace nmv {

// Registers `nmv report` on the parser; its run returns the exit status (0 ok, 1 load or write
// error, 2 bad usage).
BatchCommand AddReportCommand(CLI::App& nmv);

}  // namespace nmv
