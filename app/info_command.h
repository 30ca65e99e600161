// `nmv info`: load a file as File > Load would and print what was loaded.
#pragma once

#include <string>
#include <vector>

namespace nmv {

// Runs `nmv info` with the arguments after "info"; returns the exit status (0 ok, 1 load error
// or nothing loaded, 2 bad usage).
int RunInfoCommand(const std::vector<std::string>& args);

}  // namespace nmv
