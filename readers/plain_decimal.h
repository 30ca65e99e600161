// The fast path of the readers' large tables: the usual "-0.12345" read in one pass.
#pragma once

#include <cstddef>
#include <cstdint>

#include "readers/blanks.h"

namespace nmv {

// A plain decimal at `at` of d[0..size): a sign, at most 15 digits with one decimal point
// between them, then a blank or the end of the line. Stores it in `out`, moves `at` past it and
// returns true; anything else (an exponent, a bad character, more digits) is left to the general
// number parser (false, nothing moved).
inline bool ParsePlainDecimal(const char* d, std::size_t size, std::size_t& at, float& out) {
  static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  std::size_t j = at;
  const bool negative = j < size && d[j] == '-';
  j += negative;
  uint64_t mantissa = 0;
  const std::size_t intStart = j;
  while (j < size && static_cast<unsigned char>(d[j] - '0') < 10)
    mantissa = mantissa * 10 + static_cast<unsigned>(d[j++] - '0');
  std::size_t digits = j - intStart, fraction = 0;
  if (j < size && d[j] == '.') {
    const std::size_t fracStart = ++j;
    while (j < size && static_cast<unsigned char>(d[j] - '0') < 10)
      mantissa = mantissa * 10 + static_cast<unsigned>(d[j++] - '0');
    fraction = j - fracStart;
    digits += fraction;
  }
  if (digits == 0 || digits > 15 || (j < size && !IsBlank(d[j]))) return false;
  const double value = static_cast<double>(mantissa) / kPow10[fraction];
  out = static_cast<float>(negative ? -value : value);
  at = j;
  return true;
}

}  // namespace nmv
