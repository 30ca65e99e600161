// Exceptions that end an operation (a load, a picture, a save) with a message for the user.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace nmv {

// `message` with its control bytes shown as \xNN (line feeds and tabs kept): a CR would move the
// cursor back over the message and a NUL would end it, wherever it came from (a file name, a
// token of the file).
std::string EscapeControlBytes(std::string_view message);

// An error that ends the current load; the message says what and where. Its text holds no
// control byte but line feeds and tabs.
struct LoadError : std::runtime_error {
  explicit LoadError(std::string_view message) : std::runtime_error(EscapeControlBytes(message)) {}
  explicit LoadError(const std::string& message)
      : std::runtime_error(EscapeControlBytes(message)) {}
  explicit LoadError(const char* message) : std::runtime_error(EscapeControlBytes(message)) {}
};

// The position at the start of every message about an input file: "FILE:LINE:COLUMN: ", or
// "FILE:LINE: " when `column` is 0 (a whole line, or a field whose column is not known).
std::string PositionPrefix(std::string_view path, int line, int column = 0);
// Throws LoadError with PositionPrefix(path, line, column) + message.
[[noreturn]] void FailAt(std::string_view path, int line, int column, const std::string& message);

}  // namespace nmv
