// Shared pieces of the CASTEP and CP2K readers: record lines, section lines, side-file warnings.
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
#include "readers/text_input.h"

namespace nmv::castep_cp2k {

// The characters of s from 1-based column `start`, at most `count` of them (fewer or none when
// s is shorter).
std::string Copy(const std::string& s, int start, int count);

// As Copy, widened over a number that runs past the columns: to the left over digits (a count
// right-aligned one column further left than usual), to the right over any non-blank characters.
std::string WideField(const std::string& s, int start, int count);

// One line returned by TextInput::ReadLine, split from column `from` (1-based) into tokens
// separated by blanks. Conversions throw LoadError "FILE:LINE:COLUMN: expected ... for WHAT,
// found ..." naming the token, or the end of the line when the token is missing.
class RecordLine {
 public:
  RecordLine(const TextInput& in, std::string text, int from = 1);

  int Count() const { return static_cast<int>(tokens_.size()); }
  std::string_view Token(int k) const;
  bool IsReal(int k) const;
  int32_t Int(int k, std::string_view what) const;
  double Real(int k, std::string_view what) const;
  // As above with the name made only when the conversion fails (records read by the million).
  template <std::invocable Describe>
  int32_t Int(int k, const Describe& what) const {
    if (auto v = intAt(k)) return *v;
    failAt(k, "an integer", what());
  }
  template <std::invocable Describe>
  double Real(int k, const Describe& what) const {
    if (auto v = realAt(k)) return *v;
    failAt(k, "a number", what());
  }
  // The text after token k (from the character just after it to the line end).
  std::string After(int k) const;
  const std::string& Text() const { return text_; }
  int Line() const { return line_; }
  // Throws LoadError "FILE:LINE: message".
  [[noreturn]] void Fail(const std::string& message) const;

 private:
  struct Span {
    std::size_t begin;
    std::size_t end;
  };
  std::optional<int32_t> intAt(int k) const;
  std::optional<double> realAt(int k) const;
  [[noreturn]] void failAt(int k, std::string_view expected, std::string_view what) const;

  std::string path_;
  int line_;
  std::string text_;
  std::vector<Span> tokens_;
};

// The next line; at the end of the file the load ends with "the file ends inside " and the
// section cut short: a text, or a callable that makes it only then.
template <class Section>
std::string NextLine(TextInput& in, const Section& section) {
  if (in.AtEnd()) {
    if constexpr (std::is_invocable_v<Section>)
      in.Fail("the file ends inside " + std::string(section()));
    else
      in.Fail("the file ends inside " + std::string(section));
  }
  return in.ReadLine();
}

// A side file that could not be written (`error` set) is a warning of the load, not an error.
void WarnIfUnwritten(LoadContext& ctx, const std::string& path,
                     const std::optional<std::string>& error);

}  // namespace nmv::castep_cp2k
