// Writing a whole text file so that a failed write never leaves it half-written.
#pragma once

#include <optional>
#include <string>

namespace nmv {

// Writes `content` to a temporary file beside `path` and renames it over `path`. Returns the
// message "Cannot write PATH: reason" on failure (nothing is left behind then), nothing on
// success. `durable` also flushes the
// data to the disk before the rename (settings: they must survive a power cut; side files are
// rewritten at every load and need not wait for the disk).
std::optional<std::string> WriteFileReplacing(const std::string& path, const std::string& content,
                                              bool durable = false);

}  // namespace nmv
