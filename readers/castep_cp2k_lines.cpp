// Shared pieces of the CASTEP and CP2K readers: wide fields, side-file warnings.
#include "readers/castep_cp2k_lines.h"

#include <algorithm>

#include "readers/blanks.h"

namespace nmv::castep_cp2k {

std::string_view WideField(std::string_view s, int start, int count) {
  // A start before column 1 or past the line's end, or a count of zero or less, yields an empty
  // view.
  if (start < 1 || count <= 0 || static_cast<std::size_t>(start) > s.size()) return {};
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t b = static_cast<std::size_t>(start) - 1;
  // The end is clipped to the line, so start 23 and count 5 on a 24-character line give columns
  // 23-24.
  std::size_t e = std::min(s.size(), b + static_cast<std::size_t>(count));
  while (b > 0 && isDigit(s[b]) && isDigit(s[b - 1])) --b;
  // A sign just before the leftmost digit joins the number: in " -123", columns 4-5 widen to
  // "-123".
  if (b > 0 && isDigit(s[b]) && (s[b - 1] == '-' || s[b - 1] == '+')) --b;
  while (e < s.size() && !IsBlank(s[e - 1]) && !IsBlank(s[e])) ++e;
  return s.substr(b, e - b);
}

}  // namespace nmv::castep_cp2k
