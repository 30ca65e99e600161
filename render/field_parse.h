// Strict reading of the numbers typed into the forms, at the moment a picture needs them.
#pragma once

#include <cstdint>
#include <string_view>

namespace nmv {

// The field's text as a decimal number ("." as decimal separator, blanks around it allowed).
// Throws RenderError naming the field's caption and quoting the text when it is not a number.
double StrictReal(std::string_view text, std::string_view caption);
// The same for an integer field (int32).
int32_t StrictInt(std::string_view text, std::string_view caption);

}  // namespace nmv
