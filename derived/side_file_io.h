// Writing a whole text file so that a failed write never leaves it half-written.
#pragma once

#include <optional>
#include <string>

namespace nmv {

// Writes `content` to a temporary file beside `path` and renames it over `path`. Returns the
// reason on failure (nothing is left behind then), nothing on success.
std::optional<std::string> WriteFileReplacing(const std::string& path, const std::string& content);

}  // namespace nmv
