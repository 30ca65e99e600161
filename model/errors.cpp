// The one form of the position that starts every message about an input file.
#include "model/errors.h"

namespace nmv {

// Bytes below 32 other than line feed and tab, and byte 127, become "\x" and two lower-case hex
// digits, so a CR (13) shows as "\x0d"; bytes from 128 up pass unchanged.
std::string EscapeControlBytes(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (char c : message) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 32 && c != '\n' && c != '\t') || u == 127) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// PositionPrefix("p.inp", 3, 0) gives "p.inp:3: ", and column 7 gives "p.inp:3:7: ".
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

// The message goes through LoadError, so its control bytes are escaped too.
void FailAt(std::string_view path, int line, int column, const std::string& message) {
  throw LoadError(PositionPrefix(path, line, column) + message);
}

}  // namespace nmv
