// Strict field parses that stop a picture with the field's name and text; numbers for messages.
#include "render/field_parse.h"

#include <string>

#include "model/number_text.h"
#include "render/render_error.h"

namespace nmv {

double StrictReal(std::string_view text, std::string_view caption) {
  if (auto v = ParseRealTrimmed(text)) return *v;
  throw RenderError("\"" + std::string(caption) + "\": '" + std::string(text) +
                    "' is not a valid floating point value");
}

int32_t StrictInt(std::string_view text, std::string_view caption) {
  if (auto v = ParseIntTrimmed(text)) return *v;
  throw RenderError("\"" + std::string(caption) + "\": '" + std::string(text) +
                    "' is not a valid integer value");
}

std::string MessageNumber(double value) {
  return GeneralText(value, 6);
}

}  // namespace nmv
