// Number formats of the written text files.
#include "derived/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "model/number_text.h"

namespace nmv {

std::string IntW(long long value, int w) {
  return PadLeft(std::to_string(value), w);
}

namespace {

// An unknown value (NaN) is written as "NaN", the text spreadsheets, NumPy, pandas, R and
// gnuplot read as a missing number.
std::string missingW(int w) {
  return PadLeft("NaN", w);
}

}  // namespace

std::string FixedW(double value, int w, int d) {
  if (std::isnan(value)) return missingW(w);
  // Written numbers keep the sign of a small negative value that rounds to zero ("-0.000").
  std::string s = FormatDecimal(value, d);
  if (value < 0 && s[0] != '-') s.insert(0, "-");
  return PadLeft(std::move(s), w);
}

std::string ExpW(double value, int w) {
  const int digits = w - 9 < 0 ? 0 : w - 9;
  if (std::isnan(value)) return missingW(w);
  if (!std::isfinite(value)) return PadLeft(value < 0 ? "-INF" : "INF", w);
  char buf[64];
  // to_chars prints what printf's "%.*e" prints, without the locale and several times faster.
  const auto end =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, digits)
          .ptr;
  std::string s(buf, end);
  const auto e = s.find('e');
  const int exponent = std::atoi(s.c_str() + e + 1);
  std::string expDigits = std::to_string(std::abs(exponent));
  if (expDigits.size() < 4) expDigits.insert(0, 4 - expDigits.size(), '0');
  return std::string(std::signbit(value) && value != 0 ? "-" : " ") + s.substr(0, e) + "E" +
         (exponent < 0 ? '-' : '+') + expDigits;
}

}  // namespace nmv
