// `nmv info`: load a file as File > Load would and print what was loaded.
#pragma once

#include "app/command_line.h"

namespace nmv {

// Registers `nmv info` on the parser; its run returns the exit status (0 ok, 1 load error or
// nothing loaded, 2 bad usage).
BatchCommand AddInfoCommand(CLI::App& nmv);

}  // namespace nmv
