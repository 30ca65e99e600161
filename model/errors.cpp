// The one form of the position that starts every message about an input file.
#include "model/errors.h"

namespace nmv {

std::string PositionPrefix(std::string_view path, int line, int column) {
  std::string out(path);
  out += ':';
  out += std::to_string(line);
  if (column > 0) {
    out += ':';
    out += std::to_string(column);
  }
  out += ": ";
  return out;
}

void FailAt(std::string_view path, int line, int column, const std::string& message) {
  throw LoadError(PositionPrefix(path, line, column) + message);
}

}  // namespace nmv
