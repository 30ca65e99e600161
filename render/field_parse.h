// Numbers of the pictures' forms and messages: strict reading of the typed fields when a picture
// needs them, and the short form in which messages quote a value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nmv {

// The field's text as a decimal number ("." as decimal separator, blanks around it allowed).
// Throws RenderError naming the field's caption and quoting the text when it is not a number.
double StrictReal(std::string_view text, std::string_view caption);
// The same for an integer field (int32).
int32_t StrictInt(std::string_view text, std::string_view caption);

// `value` as printf's %g writes it (six significant digits, no trailing zeros), for messages.
std::string MessageNumber(double value);

}  // namespace nmv
