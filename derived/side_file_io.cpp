// Replace-by-rename file writing.
#include "derived/side_file_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace nmv {

std::optional<std::string> WriteFileReplacing(const std::string& path, const std::string& content,
                                              bool durable) {
  const std::string tmp = path + ".tmp" + std::to_string(::getpid());
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return std::string(std::strerror(errno));
  const bool wrote = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  const int writeErr = errno;
  const bool flushed = std::fflush(f) == 0 && (!durable || ::fsync(::fileno(f)) == 0);
  const int flushErr = errno;
  const bool closed = std::fclose(f) == 0;
  if (!wrote || !flushed || !closed) {
    std::remove(tmp.c_str());
    return std::string(std::strerror(!wrote ? writeErr : flushErr));
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    const int e = errno;
    std::remove(tmp.c_str());
    return std::string(std::strerror(e));
  }
  return std::nullopt;
}

}  // namespace nmv
