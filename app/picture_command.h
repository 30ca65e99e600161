// `nmv render` and `nmv animate`: one mode as a picture file or a 16-frame animated GIF.
#pragma once

#include "app/command_line.h"

namespace nmv {

// Register `nmv render` and `nmv animate` on the parser; their runs return the exit status
// (0 ok, 1 error, 2 bad usage).
BatchCommand AddRenderCommand(CLI::App& nmv);
BatchCommand AddAnimateCommand(CLI::App& nmv);

}  // namespace nmv
