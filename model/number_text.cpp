// Locale-free number parsing and formatting.
#include "model/number_text.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace nmv {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
  return text.substr(b, e - b);
}

std::optional<int32_t> ParseInt(std::string_view t) {
  if (t.empty()) return std::nullopt;
  std::size_t i = 0;
  bool neg = false;
  if (t[0] == '+' || t[0] == '-') {
    neg = t[0] == '-';
    i = 1;
  }
  if (i == t.size()) return std::nullopt;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (!isDigit(t[i])) return std::nullopt;
    v = v * 10 + (t[i] - '0');
    if (v > 2147483648LL) return std::nullopt;
  }
  if (neg) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) return std::nullopt;
  return static_cast<int32_t>(v);
}

namespace {

// ParseReal without the range check: a number beyond the double range is an infinity.
std::optional<double> parseUnbounded(std::string_view t) {
  std::size_t i = 0;
  const std::size_t n = t.size();
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  const std::size_t mantissaStart = i;
  std::size_t digits = 0;
  while (i < n && isDigit(t[i])) ++i, ++digits;
  if (i < n && t[i] == '.') {
    ++i;
    while (i < n && isDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  const bool exponent = i < n && (t[i] == 'E' || t[i] == 'e');
  if (exponent) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < n && isDigit(t[i])) ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != n) return std::nullopt;
  // Plain decimals of up to 15 digits without an exponent (nearly every number of a listing):
  // the digits as an integer divided by a power of ten. Both are exact doubles, so the one
  // division rounds correctly, as from_chars would.
  if (digits <= 15 && !exponent) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    int64_t mantissa = 0;
    int fraction = 0;
    bool afterPoint = false;
    for (std::size_t k = mantissaStart; k < n; ++k) {
      if (t[k] == '.') {
        afterPoint = true;
        continue;
      }
      mantissa = mantissa * 10 + (t[k] - '0');
      fraction += afterPoint;
    }
    const double v = static_cast<double>(mantissa) / kPow10[fraction];
    return t[0] == '-' ? -v : v;
  }
  // from_chars takes no leading '+' and wants a digit before a bare '.'.
  std::string_view body = t.substr(mantissaStart);
  const bool neg = mantissaStart > 0 && t[0] == '-';
  double v = 0;
  auto r = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is not a number we can hold.
    bool tiny = false;
    for (std::size_t k = 0; k < body.size(); ++k)
      if ((body[k] == 'e' || body[k] == 'E') && k + 1 < body.size() && body[k + 1] == '-')
        tiny = true;
    v = tiny ? 0 : HUGE_VAL;
  } else if (r.ec != std::errc() || r.ptr != body.data() + body.size()) {
    return std::nullopt;
  }
  return neg ? -v : v;
}

}  // namespace

std::optional<double> ParseReal(std::string_view t) {
  const auto v = parseUnbounded(t);
  if (v && !(std::fabs(*v) <= FLT_MAX)) return std::nullopt;
  return v;
}

bool IsBeyondFloatRange(std::string_view t) {
  const auto v = parseUnbounded(t);
  return v && !(std::fabs(*v) <= FLT_MAX);
}

std::string ExpectedNumberPhrase(std::string_view text) {
  return IsBeyondFloatRange(text) ? "a number within +-3.4e38" : "a number";
}

double ParseLenient(std::string_view text) {
  auto v = ParseReal(TrimBlanks(text));
  return v ? *v : 0.0;
}

std::optional<double> ParseRealTrimmed(std::string_view text) {
  return ParseReal(TrimBlanks(text));
}

std::optional<int32_t> ParseIntTrimmed(std::string_view text) {
  return ParseInt(TrimBlanks(text));
}

namespace {

// to_chars with a precision prints exactly what printf prints for it in the "C" locale.
std::string printed(double value, std::chars_format format, int precision) {
  if (precision < 0) precision = 6;  // printf reads a negative precision as none given
  char small[64];
  const auto r = std::to_chars(small, small + sizeof small, value, format, precision);
  if (r.ec == std::errc()) return std::string(small, r.ptr);
  // Enough for the 309 integer digits of the largest double, the sign, the point and the digits.
  std::string s(static_cast<std::size_t>(precision) + 330, '\0');
  s.resize(static_cast<std::size_t>(
      std::to_chars(s.data(), s.data() + s.size(), value, format, precision).ptr - s.data()));
  return s;
}

}  // namespace

std::string FixedText(double value, int decimals) {
  return printed(value, std::chars_format::fixed, decimals);
}

std::string ExponentText(double value, int decimals) {
  std::string s = printed(value, std::chars_format::scientific, decimals);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string GeneralText(double value, int significant) {
  return printed(value, std::chars_format::general, significant);
}

std::string PadLeft(std::string text, int width) {
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::string FormatDecimal(double value, int decimals) {
  if (!std::isfinite(value) || decimals < 0 || decimals > 30)
    return FixedText(value, decimals < 0 ? 0 : decimals);
  // 18 significant digits, then halves rounded away from zero on the decimal digits.
  char buf[64];
  // to_chars prints what printf's "%.17e" prints, without the locale and several times faster.
  *std::to_chars(buf, buf + sizeof buf - 1, std::fabs(value), std::chars_format::scientific, 17)
       .ptr = '\0';
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  const int exponent = std::atoi(p + 1);  // value = 0.digits * 10^(exponent + 1)
  const int intDigits = exponent + 1;
  const int keep = intDigits + decimals;
  std::string kept;
  if (keep >= 0) {
    kept = digits.substr(0, std::min<std::size_t>(keep, digits.size()));
    kept.resize(static_cast<std::size_t>(keep), '0');
    if (keep < static_cast<int>(digits.size()) && digits[keep] >= '5') {
      int i = keep - 1;
      for (; i >= 0 && kept[i] == '9'; --i) kept[i] = '0';
      if (i >= 0)
        ++kept[i];
      else
        kept.insert(kept.begin(), '1');
    }
  }
  // kept holds the digits of round(|value| * 10^decimals).
  if (static_cast<int>(kept.size()) < decimals + 1)
    kept.insert(0, static_cast<std::size_t>(decimals + 1) - kept.size(), '0');
  std::string out = kept.substr(0, kept.size() - decimals);
  const std::size_t lead = out.find_first_not_of('0');
  out = lead == std::string::npos ? "0" : out.substr(lead);
  if (decimals > 0) out += "." + kept.substr(kept.size() - decimals);
  const bool zero = kept.find_first_not_of('0') == std::string::npos;
  if (value < 0 && !zero) out.insert(0, "-");
  return out;
}

std::string FormatFixed(double value, int decimals) {
  if (std::isfinite(value) && std::fabs(value) >= 1e10) {
    // More integer digits than the precision: exponent form with a four-digit exponent.
    const std::string s = ExponentText(value, 9);
    const auto e = s.find('E');
    std::string mant = s.substr(0, e);
    const char sign = s[e + 1];
    std::string exp = s.substr(e + 2);
    while (exp.size() < 4) exp.insert(exp.begin(), '0');
    return mant + "E" + sign + exp;
  }
  return FormatDecimal(value, decimals);
}

}  // namespace nmv
