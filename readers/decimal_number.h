// The one number parser of the readers' tables: locale-free, correctly rounded, fast on the
// usual "-0.1234567890" and "-1.23456789E-05" of a listing.
//
// The grammar is ParseReal's: an optional sign, digits with an optional "." fraction (at least
// one digit in all), an optional exponent "E" or "e" with an optional sign and at least one digit.
// The value is the double ParseReal gives, bit for bit: up to 19 digits whose integer fits in 53
// bits, with a power of ten up to 1e22, are one multiplication or division of two exact doubles,
// which rounds correctly (Clinger's fast path); any other number is left to ParseReal itself.
// Nothing is returned for bad text or a number beyond the float range of the model (+-3.4e38);
// numbers too small for a double read as 0, as ParseReal reads them. A float result is the
// double rounded to float, so it is the float the readers have always stored.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "model/number_text.h"
#include "readers/blanks.h"

namespace nmv {

namespace decimal_detail {

inline constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Whether the eight bytes at p are ASCII digits, and their value: one word tested and converted
// at once on little-endian machines (pairs, then quadruples, then the eight), byte by byte
// elsewhere.
inline bool EightDigits(const char* p, uint64_t& value) {
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    if (((w & 0xF0F0F0F0F0F0F0F0) | (((w + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) !=
        0x3333333333333333)
      return false;
    w -= 0x3030303030303030;
    w = w * 10 + (w >> 8);
    constexpr uint64_t kMask = 0x000000FF000000FF;
    constexpr uint64_t kMul1 = 100 + (1000000ULL << 32);
    constexpr uint64_t kMul2 = 1 + (10000ULL << 32);
    value = static_cast<uint32_t>((((w & kMask) * kMul1) + (((w >> 16) & kMask) * kMul2)) >> 32);
    return true;
  } else {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
      if (static_cast<unsigned char>(p[i] - '0') > 9) return false;
      v = v * 10 + static_cast<uint64_t>(p[i] - '0');
    }
    value = v;
    return true;
  }
}

inline bool IsDigit(char c) {
  return static_cast<unsigned char>(c - '0') < 10;
}

}  // namespace decimal_detail

// The number that starts at p (nothing skipped before it), read up to `end` at most. Returns the
// end of the number and stores its value in `out`; nullptr (`out` untouched) when no number
// starts at p, when its exponent has no digit, or when it is beyond +-3.4e38. What follows the
// number is the caller's to check.
inline const char* ScanDecimal(const char* p, const char* const end, double& out) {
  using decimal_detail::IsDigit;
  const char* const start = p;
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  // Unsigned, so that a run of more than 19 digits wraps harmlessly; such a number goes to the
  // general path below.
  uint64_t mantissa = 0;
  int64_t digits = 0, fraction = 0;
  for (; p < end && IsDigit(*p); ++p, ++digits)
    mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  if (p < end && *p == '.') {
    ++p;
    for (uint64_t eight; end - p >= 8 && decimal_detail::EightDigits(p, eight); p += 8) {
      mantissa = mantissa * 100000000 + eight;
      fraction += 8;
    }
    for (; p < end && IsDigit(*p); ++p, ++fraction)
      mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    digits += fraction;
  }
  if (digits == 0) return nullptr;
  int64_t exponent = 0;
  if (p < end && (*p == 'E' || *p == 'e')) {
    ++p;
    const bool negativeExponent = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    const char* const expStart = p;
    for (; p < end && IsDigit(*p); ++p)
      if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
    if (p == expStart) return nullptr;
    if (negativeExponent) exponent = -exponent;
  }
  const int64_t scale = exponent - fraction;
  if (digits <= 19 && mantissa <= (uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
    // At most 2^53 * 1e22, well inside the float range.
    const auto m = static_cast<double>(mantissa);
    const double v =
        scale >= 0 ? m * decimal_detail::kPow10[scale] : m / decimal_detail::kPow10[-scale];
    out = negative ? -v : v;
    return p;
  }
  const auto v = ParseReal(std::string_view(start, static_cast<std::size_t>(p - start)));
  if (!v) return nullptr;
  out = *v;
  return p;
}

// The whole of `text` as one number (no blanks around it), as ParseReal reads it.
inline std::optional<double> ParseDecimal(std::string_view text) {
  const char* const end = text.data() + text.size();
  double v;
  if (ScanDecimal(text.data(), end, v) != end) return std::nullopt;
  return v;
}

// The number at d[at] of the line `s`, followed by a blank or the end of the line: stores it in
// `out`, moves `at` past it and returns true. Anything else leaves both alone (false).
template <class Real>
inline bool ReadDecimal(std::string_view s, std::size_t& at, Real& out) {
  const char* const end = s.data() + s.size();
  double v;
  const char* const p = ScanDecimal(s.data() + at, end, v);
  if (p == nullptr || (p < end && !IsBlank(*p))) return false;
  out = static_cast<Real>(v);
  at = static_cast<std::size_t>(p - s.data());
  return true;
}

}  // namespace nmv
