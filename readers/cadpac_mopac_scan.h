// Scanning steps shared by the Cadpac 4, Cadpac 5 and Mopac readers of line-printer output.
#pragma once

#include <string>
#include <string_view>

#include "model/errors.h"
#include "readers/text_input.h"

namespace nmv::lineprinter {

// Reads a field of `width` characters from the start of the current line and moves to the next.
inline std::string NextField(TextInput& in, int width) {
  std::string field = in.ReadField(width);
  in.SkipLine();
  return field;
}

inline void SkipLines(TextInput& in, int count) {
  for (int i = 0; i < count; ++i) in.SkipLine();
}

// True when the last number read found only blanks up to the end of the file: the readers return
// 0 there without an error, which would fill a cut-short block with zeros. A number that ends the
// file leaves the position after its digits, never at the start of a line.
inline bool RanOffTheEnd(const TextInput& in) {
  return in.AtEnd() && in.Column() == 1;
}

// A free-format real that must be there. `section` names what is being read, for the message
// "the file ends inside <section>" (built only when the file does end).
template <class Section>
double RealIn(TextInput& in, Section&& section) {
  if (in.AtEnd()) in.Fail("the file ends inside " + section());
  const double v = in.ReadReal();
  if (RanOffTheEnd(in)) in.Fail("the file ends inside " + section());
  return v;
}

template <class Section>
int32_t IntIn(TextInput& in, Section&& section) {
  if (in.AtEnd()) in.Fail("the file ends inside " + section());
  const int32_t v = in.ReadInt();
  if (RanOffTheEnd(in)) in.Fail("the file ends inside " + section());
  return v;
}

// Throws LoadError "FILE:LINE: message" for a line whose number the reader noted itself (numbers
// read with ReadReal do not move TextInput::LastLine).
[[noreturn]] inline void FailAtLine(const TextInput& in, int line, const std::string& message) {
  FailAt(in.Path(), line, 0, message);
}

}  // namespace nmv::lineprinter
