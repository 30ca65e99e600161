// Splitting a line into its words.
#include "readers/blanks.h"

namespace nmv {

// Skips each run of blanks, then takes the following run of non-blanks, so "  a\tb  " gives "a"
// and "b" with no empty words.
std::vector<std::string_view> SplitBlanks(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

}  // namespace nmv
