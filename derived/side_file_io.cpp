// Whole-file writing for the side files and the settings.
#include "derived/side_file_io.h"

#include "model/replacing_file.h"

namespace nmv {

std::optional<std::string> WriteFileReplacing(const std::string& path, const std::string& content,
                                              bool durable) {
  try {
    ReplacingFile file(path);
    file.Write(reinterpret_cast<const uint8_t*>(content.data()), content.size());
    file.Commit(durable);
  } catch (const SaveError& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

}  // namespace nmv
