// The rarer numbers of ScanDecimal: those with an exponent or more than 15 digits.
#include "readers/decimal_number.h"

namespace nmv::decimal_detail {

Scanned FinishDecimal(const char* start, const char* p, const char* end, uint64_t mantissa,
                      std::ptrdiff_t digits, std::ptrdiff_t fraction, bool negative) {
  if (digits == 0) return {nullptr, 0};
  std::ptrdiff_t exponent = 0;
  if (p < end && (*p == 'E' || *p == 'e')) {
    ++p;
    const bool negativeExponent = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    const char* const exponentStart = p;
    for (; p < end && IsDigit(*p); ++p)
      if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
    if (p == exponentStart) return {nullptr, 0};
    if (negativeExponent) exponent = -exponent;
  }
  // Up to 19 digits (no wrap) whose integer a double holds exactly, times or over an exact
  // power of ten: one correctly rounded operation, at most 2^53 * 1e22, inside the float range.
  const std::ptrdiff_t scale = exponent - fraction;
  if (digits <= 19 && mantissa <= (uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
    const auto m = static_cast<double>(mantissa);
    const double v = scale >= 0 ? m * kPow10[scale] : m / kPow10[-scale];
    return {p, negative ? -v : v};
  }
  const auto v = ParseReal(std::string_view(start, static_cast<std::size_t>(p - start)));
  if (!v) return {nullptr, 0};
  return {p, *v};
}

}  // namespace nmv::decimal_detail
