// Exceptions that end an operation (a load, a picture, a save) with a message for the user.
#pragma once

#include <stdexcept>
#include <string>

namespace nmv {

// An error that ends the current load; the message says what and where.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace nmv
