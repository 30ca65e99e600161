// Exceptions that end an operation (a load, a picture, a save) with a message for the user.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace nmv {

// An error that ends the current load; the message says what and where.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The position at the start of every message about an input file: "FILE:LINE:COLUMN: ", or
// "FILE:LINE: " when `column` is 0 (a whole line, or a field whose column is not known).
std::string PositionPrefix(std::string_view path, int line, int column = 0);
// Throws LoadError with PositionPrefix(path, line, column) + message.
[[noreturn]] void FailAt(std::string_view path, int line, int column, const std::string& message);

}  // namespace nmv
