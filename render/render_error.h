// The error that stops a picture, a frame or a plot file with a message for the user.
#pragma once

#include <stdexcept>
#include <string>

namespace nmv {

// Thrown when a picture cannot go on: a field that does not hold a number, no molecule, no
// mode. What was drawn before stays drawn.
struct RenderError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace nmv
