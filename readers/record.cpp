// One line of an input file: tokens by index, field conversions and the errors of a record.
#include "readers/record.h"

#include <functional>

#include "model/errors.h"

namespace nmv {

// Resumes from the cached token when it lies at or before k, so asking for indexes in order scans
// the line once overall; for example, Token(0) then Token(1) starts the second scan at the end of
// token 0.
void Record::span(int k, std::size_t& begin, std::size_t& end) const {
  std::size_t p = from_;
  int at = 0;
  if (spanK_ >= 0 && spanK_ <= k) {
    p = spanEnd_;
    at = spanK_ + 1;
    if (spanK_ == k) {
      begin = spanBegin_;
      end = spanEnd_;
      return;
    }
  }
  // A negative k skips the loop and falls through to the line end, like a missing token.
  for (; k >= 0 && at <= k; ++at) {
    while (p < text_.size() && IsBlank(text_[p])) ++p;
    if (p >= text_.size()) break;
    const std::size_t b = p;
    while (p < text_.size() && !IsBlank(text_[p])) ++p;
    // Only the token actually found is cached; a missing index leaves the cache as it was.
    if (at == k) {
      spanK_ = k;
      spanBegin_ = b;
      spanEnd_ = p;
      begin = b;
      end = p;
      return;
    }
  }
  begin = end = text_.size();
}

// Rescans from `from_` on each call without the span cache, so callers in a loop pay for every
// call.
int Record::Count() const {
  int n = 0;
  std::size_t p = from_;
  for (;;) {
    while (p < text_.size() && IsBlank(text_[p])) ++p;
    if (p >= text_.size()) return n;
    while (p < text_.size() && !IsBlank(text_[p])) ++p;
    ++n;
  }
}

std::string_view Record::Token(int k) const {
  std::size_t b, e;
  span(k, b, e);
  return text_.substr(b, e - b);
}

int Record::columnOf(int k) const {
  std::size_t b, e;
  span(k, b, e);
  // A missing token gives the column just past the line end, e.g. 11 for a 10-character line.
  return static_cast<int>(b) + 1;
}

std::string_view Record::After(int k) const {
  std::size_t b, e;
  span(k, b, e);
  // Tokens are never empty, so begin == end only when token k does not exist.
  if (b == e) return {};
  return text_.substr(e);
}

namespace {

// The 1-based column of `field` when it is a part of `text`, else 0 (none).
int columnIn(std::string_view text, std::string_view field) {
  // std::less_equal gives a total order even for pointers into unrelated strings, where the plain
  // <= would not.
  const std::less_equal<const char*> le;
  if (field.empty() || !le(text.data(), field.data()) ||
      !le(field.data() + field.size(), text.data() + text.size()))
    return 0;
  std::size_t b = static_cast<std::size_t>(field.data() - text.data());
  const std::size_t e = b + field.size();
  while (b < e && IsBlank(text[b])) ++b;  // the number itself, not the blanks before it
  return static_cast<int>(b) + 1;
}

}  // namespace

int32_t Record::FieldInt(std::string_view field, std::string_view what) const {
  if (auto v = ParseIntTrimmed(field)) return *v;
  FailAt(*path_, line_, columnIn(text_, field),
         "expected an integer for " + std::string(what) + ", found " + QuoteForMessage(field));
}

double Record::FieldReal(std::string_view field, std::string_view what) const {
  if (auto v = ParseRealTrimmed(field)) return *v;
  FailAt(*path_, line_, columnIn(text_, field),
         "expected " + ExpectedNumberPhrase(TrimBlanks(field)) + " for " + std::string(what) +
             ", found " + QuoteForMessage(field));
}

void Record::Fail(const std::string& message) const {
  FailAt(*path_, line_, column_, message);
}

void Record::FailAtColumn(int column, const std::string& message) const {
  FailAt(*path_, line_, column, message);
}

void Record::FailOnLine(const std::string& message) const {
  FailAt(*path_, line_, 0, message);
}

void Record::failExpected(int column, const char* expected, const std::string& what,
                          std::string_view tok) const {
  // Only the generic "a number" is refined from the token's look; an empty token means the line
  // ran out.
  const std::string expectation =
      std::string_view(expected) == "a number" ? ExpectedNumberPhrase(tok) : expected;
  FailAt(*path_, line_, column,
         "expected " + expectation + " for " + what + ", found " +
             (tok.empty() ? std::string("the end of the line") : QuoteForMessage(tok)));
}

}  // namespace nmv
