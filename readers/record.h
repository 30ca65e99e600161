// One line of an input file with its number: its blank-separated tokens (left to right, or by
// index), its fixed columns, and number conversions whose errors name FILE:LINE:COLUMN.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/number_text.h"
#include "readers/blanks.h"
#include "readers/text_input.h"

namespace nmv {

// A record of `in`: the line it returned last (or the line numbered `line`). The record does not
// copy the text: it is a view into the input (ReadLineView) or into a string the reader keeps
// while it uses the record. Tokens are counted from column `from` on.
class Record {
 public:
  Record(const TextInput& in, std::string_view text, int from = 1)
      : Record(in, in.LastLine(), text, from) {}
  Record(const TextInput& in, int line, std::string_view text, int from = 1)
      : path_(&in.Path()), line_(line), text_(text), from_(startOf(text, from)), pos_(from_) {
    column_ = static_cast<int>(pos_) + 1;
  }
  // A temporary string would be gone before the record is read.
  Record(const TextInput&, std::string&&, int = 1) = delete;
  Record(const TextInput&, int, std::string&&, int = 1) = delete;

  std::string_view Text() const { return text_; }
  int Line() const { return line_; }
  const std::string& Path() const { return *path_; }
  // 1-based column of the token taken last (of the line end when none was left).
  int Column() const { return column_; }

  // Fixed columns: characters start..start+count-1 (1-based), fewer or none past the line end.
  std::string_view Columns(std::size_t start, std::size_t count) const {
    return Copy(text_, start, count);
  }

  // --- Tokens left to right ---
  // The next token; empty at the end of the line.
  std::string_view Next() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
    column_ = static_cast<int>(start) + 1;
    return text_.substr(start, pos_ - start);
  }
  // True when no token is left.
  bool Done() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    return pos_ >= text_.size();
  }
  // The next token as a number. `what` names it in the message "expected a number for WHAT,
  // found ..." (the token, or the end of the line): a text, or a callable that makes the name
  // only when the conversion fails (records read by the million).
  template <class What>
  double Real(const What& what) {
    const std::string_view tok = Next();
    if (const auto v = ParseReal(tok)) return *v;
    failExpected(column_, "a number", describe(what), tok);
  }
  template <class What>
  int32_t Int(const What& what) {
    const std::string_view tok = Next();
    if (const auto v = ParseInt(tok)) return *v;
    failExpected(column_, "an integer", describe(what), tok);
  }
  // The same without an error: nothing when the token is missing or does not convert.
  std::optional<double> TryReal() { return ParseReal(Next()); }
  std::optional<int32_t> TryInt() { return ParseInt(Next()); }

  // --- Tokens by index (0-based, counted from column `from`) ---
  int Count() const;
  std::string_view Token(int k) const;
  bool IsReal(int k) const { return k >= 0 && k < Count() && ParseReal(Token(k)).has_value(); }
  template <class What>
  double Real(int k, const What& what) const {
    const std::string_view tok = Token(k);
    if (const auto v = ParseReal(tok)) return *v;
    failExpected(columnOf(k), "a number", describe(what), tok);
  }
  template <class What>
  int32_t Int(int k, const What& what) const {
    const std::string_view tok = Token(k);
    if (const auto v = ParseInt(tok)) return *v;
    failExpected(columnOf(k), "an integer", describe(what), tok);
  }
  // The text after token k, from the character just after it to the line end.
  std::string_view After(int k) const;

  // --- Fields cut out of the line (Columns, Token or the reader's own cut) ---
  // Blanks around the number are skipped; the error names the field's column when the field
  // lies in this line.
  int32_t FieldInt(std::string_view field, std::string_view what) const;
  double FieldReal(std::string_view field, std::string_view what) const;

  // --- Errors ---
  // Throws LoadError "FILE:LINE:COLUMN: message" at the token taken last.
  [[noreturn]] void Fail(const std::string& message) const;
  // Throws LoadError "FILE:LINE:COLUMN: message" at a 1-based column of the line.
  [[noreturn]] void FailAtColumn(int column, const std::string& message) const;
  // Throws LoadError "FILE:LINE: message".
  [[noreturn]] void FailOnLine(const std::string& message) const;
  // "FILE:LINE:COLUMN: " at the token taken last, for a warning.
  std::string Where() const { return PositionPrefix(*path_, line_, column_); }

 private:
  static std::size_t startOf(std::string_view text, int from) {
    const std::size_t p = from > 1 ? static_cast<std::size_t>(from - 1) : 0;
    return p < text.size() ? p : text.size();
  }
  template <class What>
  static std::string describe(const What& what) {
    if constexpr (std::invocable<const What&>)
      return std::string(what());
    else
      return std::string(what);
  }
  // Start and end of token k; both at the line end when there is no such token.
  void span(int k, std::size_t& begin, std::size_t& end) const;
  int columnOf(int k) const;
  [[noreturn]] void failExpected(int column, const char* expected, const std::string& what,
                                 std::string_view tok) const;

  const std::string* path_;
  int line_;
  std::string_view text_;
  std::size_t from_;
  std::size_t pos_;
  int column_ = 1;
  // The token found last by index: indexes are mostly asked for in order.
  mutable int spanK_ = -1;
  mutable std::size_t spanBegin_ = 0;
  mutable std::size_t spanEnd_ = 0;
};

}  // namespace nmv
