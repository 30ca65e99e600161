// `nmv render` and `nmv animate`: one mode as a picture file or a 16-frame animated GIF.
#pragma once

#include <string>
#include <vector>

namespace nmv {

// Run with the arguments after "render" / "animate"; return the exit status (0 ok, 1 error,
// 2 bad usage).
int RunRenderCommand(const std::vector<std::string>& args);
int RunAnimateCommand(const std::vector<std::string>& args);

}  // namespace nmv
