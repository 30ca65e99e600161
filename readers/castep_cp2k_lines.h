// Shared pieces of the CASTEP and CP2K readers: wide fields, section lines, side-file warnings.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "readers/load_context.h"
#include "readers/record.h"
#include "readers/text_input.h"

namespace nmv::castep_cp2k {

// The characters of s from 1-based column `start`, at most `count` of them, widened over a number
// that runs past the columns: to the left over digits (a count right-aligned one column further
// left than usual), to the right over any non-blank characters.
std::string_view WideField(std::string_view s, int start, int count);

// The next line; at the end of the file the load ends with "the file ends inside " and the
// section cut short: a text, or a callable that makes it only then.
template <class Section>
std::string_view NextLine(TextInput& in, const Section& section) {
  if (in.AtEnd()) {
    if constexpr (std::is_invocable_v<Section>)
      in.Fail("the file ends inside " + std::string(section()));
    else
      in.Fail("the file ends inside " + std::string(section));
  }
  return in.ReadLineView();
}

}  // namespace nmv::castep_cp2k
