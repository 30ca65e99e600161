// Shared pieces of the CASTEP and CP2K readers: record lines, side-file warnings.
#include "readers/castep_cp2k_lines.h"

#include <algorithm>

#include "model/errors.h"
#include "model/number_text.h"
#include "readers/blanks.h"

namespace nmv::castep_cp2k {

namespace {}  // namespace

std::string Copy(const std::string& s, int start, int count) {
  if (start < 1 || count <= 0 || static_cast<std::size_t>(start) > s.size()) return {};
  return s.substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(count));
}

std::string WideField(const std::string& s, int start, int count) {
  if (start < 1 || count <= 0 || static_cast<std::size_t>(start) > s.size()) return {};
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t b = static_cast<std::size_t>(start) - 1;
  std::size_t e = std::min(s.size(), b + static_cast<std::size_t>(count));
  while (b > 0 && isDigit(s[b]) && isDigit(s[b - 1])) --b;
  if (b > 0 && isDigit(s[b]) && (s[b - 1] == '-' || s[b - 1] == '+')) --b;
  while (e < s.size() && !IsBlank(s[e - 1]) && !IsBlank(s[e])) ++e;
  return s.substr(b, e - b);
}

RecordLine::RecordLine(const TextInput& in, std::string text, int from)
    : path_(in.Path()), line_(in.LastLine()), text_(std::move(text)) {
  std::size_t p = from > 1 ? static_cast<std::size_t>(from) - 1 : 0;
  while (p < text_.size()) {
    while (p < text_.size() && IsBlank(text_[p])) ++p;
    if (p >= text_.size()) break;
    const std::size_t b = p;
    while (p < text_.size() && !IsBlank(text_[p])) ++p;
    tokens_.push_back({b, p});
  }
}

std::string_view RecordLine::Token(int k) const {
  if (k < 0 || k >= Count()) return {};
  const Span& s = tokens_[static_cast<std::size_t>(k)];
  return std::string_view(text_).substr(s.begin, s.end - s.begin);
}

bool RecordLine::IsReal(int k) const {
  return realAt(k).has_value();
}

std::optional<int32_t> RecordLine::intAt(int k) const {
  if (k < 0 || k >= Count()) return std::nullopt;
  return ParseInt(Token(k));
}

std::optional<double> RecordLine::realAt(int k) const {
  if (k < 0 || k >= Count()) return std::nullopt;
  return ParseReal(Token(k));
}

int32_t RecordLine::Int(int k, std::string_view what) const {
  if (auto v = intAt(k)) return *v;
  failAt(k, "an integer", what);
}

double RecordLine::Real(int k, std::string_view what) const {
  if (auto v = realAt(k)) return *v;
  failAt(k, "a number", what);
}

std::string RecordLine::After(int k) const {
  if (k < 0 || k >= Count()) return {};
  return text_.substr(tokens_[static_cast<std::size_t>(k)].end);
}

void RecordLine::Fail(const std::string& message) const {
  throw LoadError(path_ + ":" + std::to_string(line_) + ": " + message);
}

void RecordLine::failAt(int k, std::string_view expected, std::string_view what) const {
  const bool present = k >= 0 && k < Count();
  const std::size_t column =
      present ? tokens_[static_cast<std::size_t>(k)].begin + 1 : text_.size() + 1;
  const std::string found = present ? QuoteForMessage(Token(k)) : "the end of the line";
  throw LoadError(path_ + ":" + std::to_string(line_) + ":" + std::to_string(column) +
                  ": expected " + std::string(expected) + " for " + std::string(what) + ", found " +
                  found);
}

void WarnIfUnwritten(LoadContext& ctx, const std::string& path,
                     const std::optional<std::string>& error) {
  if (error) ctx.warnings.push_back("Cannot write " + path + ": " + *error);
}

}  // namespace nmv::castep_cp2k
