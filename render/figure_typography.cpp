// Print typography for figure texts.
#include "render/figure_typography.h"

#include <regex>

namespace nmv {

namespace {

constexpr const char* kMinus = "\u2212";

// U+2070.., with 1, 2 and 3 in Latin-1.
std::string superscript(std::string_view ascii) {
  static const char* const digits[] = {"\u2070", "\u00B9", "\u00B2", "\u00B3", "\u2074",
                                       "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
  std::string out;
  for (char c : ascii) {
    if (c >= '0' && c <= '9')
      out += digits[c - '0'];
    else if (c == '-')
      out += "\u207B";
    else if (c == '+')
      out += "\u207A";
    else
      out += c;
  }
  return out;
}

// Replaces every match of `re` in `text` by what `with` makes of it.
template <typename F>
std::string replaceAll(const std::string& text, const std::regex& re, F with) {
  std::string out;
  auto last = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) {
    out.append(last, (*it)[0].first);
    out += with(*it);
    last = (*it)[0].second;
  }
  out.append(last, text.cend());
  return out;
}

// Where a number may start: the text's start, or after a blank, '(', '/' or '='.
const char* const kLead = "(^|[\\s(/=])";

}  // namespace

std::string FigureMinusSigns(std::string_view text) {
  static const std::regex minus(std::string(kLead) + "-(?=[0-9.])");
  return std::regex_replace(std::string(text), minus, std::string("$1") + kMinus);
}

std::string FigureText(std::string_view ascii) {
  std::string s(ascii);
  static const std::regex deltaEpsilon("\\bdelta epsilon\\b"), epsilon("\\bepsilon\\b");
  s = std::regex_replace(s, deltaEpsilon, "\u0394\u03B5");
  s = std::regex_replace(s, epsilon, "\u03B5");
  // Powers of ten: 1e-40 -> 10⁻⁴⁰, 2.5e+05 -> 2.5×10⁵.
  static const std::regex power(std::string(kLead) +
                                "(-?)([0-9]+(?:\\.[0-9]+)?)[eE]([-+]?)0*([0-9]+)\\b");
  s = replaceAll(s, power, [](const std::smatch& m) {
    const std::string sign = m[2].str() == "-" ? kMinus : "";
    const std::string mantissa = m[3].str() == "1" ? "" : m[3].str() + "\u00D7";
    const std::string exponent = (m[4].str() == "-" ? "-" : "") + m[5].str();
    return m[1].str() + sign + mantissa + "10" + superscript(exponent == "0" ? "0" : exponent);
  });
  // Written powers: esu^2, cm^-1.
  static const std::regex caret("\\^([-+]?[0-9]+)");
  s = replaceAll(s, caret, [](const std::smatch& m) { return superscript(m[1].str()); });
  // Units with a bare exponent: cm-1, mol-1.
  static const std::regex unit("\\b(cm|mol|nm|m|L|s|K)-([0-9]+)\\b");
  s = replaceAll(s, unit,
                 [](const std::smatch& m) { return m[1].str() + superscript("-" + m[2].str()); });
  return FigureMinusSigns(s);
}

int CharacterCount(std::string_view utf8) {
  int n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace nmv
