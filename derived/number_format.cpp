// Number formats of the written text files.
#include "derived/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/number_text.h"

namespace nmv {

std::string IntW(long long value, int w) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%*lld", w, value);
  return buf;
}

namespace {

// An unknown value (NaN) is written as "NaN", the text spreadsheets, NumPy, pandas, R and
// gnuplot read as a missing number.
std::string missingW(int w) {
  std::string s = "NaN";
  if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
  return s;
}

}  // namespace

std::string FixedW(double value, int w, int d) {
  if (std::isnan(value)) return missingW(w);
  // Written numbers keep the sign of a small negative value that rounds to zero ("-0.000").
  std::string s = FormatDecimal(value, d);
  if (value < 0 && s[0] != '-') s.insert(0, "-");
  if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
  return s;
}

std::string ExpW(double value, int w) {
  const int digits = w - 9 < 0 ? 0 : w - 9;
  if (std::isnan(value)) return missingW(w);
  if (!std::isfinite(value)) {
    std::string s = value < 0 ? "-INF" : "INF";
    while (static_cast<int>(s.size()) < w) s.insert(s.begin(), ' ');
    return s;
  }
  char buf[64];
  // to_chars prints what printf's "%.*e" prints, without the locale and several times faster.
  const auto end =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, digits)
          .ptr;
  std::string s(buf, end);
  const auto e = s.find('e');
  const int exponent = std::atoi(s.c_str() + e + 1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return std::string(std::signbit(value) && value != 0 ? "-" : " ") + s.substr(0, e) + tail;
}

}  // namespace nmv
