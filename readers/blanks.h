// Blanks in the text of an input file, and the words between them.
#pragma once

#include <string_view>
#include <vector>

namespace nmv {

// The space and every control character (tab, CR, form feed...) separate words.
inline bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

// The blank-separated words of a line, in order.
std::vector<std::string_view> SplitBlanks(std::string_view line);

}  // namespace nmv
