// The one number parser of the readers' tables: locale-free, correctly rounded, fast on the
// usual "-0.12", "-0.1234567890" and "-1.23456789E-05" of a listing.
//
// The grammar is ParseReal's: an optional sign, digits with an optional "." fraction (at least
// one digit in all), an optional exponent "E" or "e" with an optional sign and at least one digit.
// The value is the double ParseReal gives, bit for bit: up to 15 digits without an exponent are
// an exact integer over an exact power of ten; up to 19 digits whose integer fits in 53 bits, with
// a power of ten up to 1e22, one multiplication or division of two exact doubles (Clinger's fast
// path); both round correctly. Any other number is left to ParseReal itself. Nothing is returned
// for bad text or a number beyond the float range of the model (+-3.4e38); numbers too small for a
// double read as 0, as ParseReal reads them. A float result is the double rounded to float, so it
// is the float the readers have always stored.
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

// How the digits after the point are read: one at a time, the quickest for the two to six
// decimals of a listing ("-0.12", "-0.707115"), or up to eight at once, the quickest for the
// eight to ten of a Hessian, an eigenvector or an E16.8 field ("-0.1234567890").
enum class Decimals { Few, Many };

namespace decimal_detail {

inline constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr uint64_t kPow10Int[] = {1,      10,      100,      1000,     10000,
                                         100000, 1000000, 10000000, 100000000};

inline bool IsDigit(char c) {
  return static_cast<unsigned char>(c - '0') < 10;
}

// The digits that open the eight bytes at p (0 to 8 of them), appended to `mantissa`; returns
// how many. The word is tested and converted at once (little-endian): the first byte that is not
// a digit is the lowest one whose high bit the two tests set (a carry or borrow only moves up, to
// later bytes); the digits are moved to the top of the word with '0's below them and converted
// as pairs, quadruples, then the eight.
inline int LeadingDigits(const char* p, uint64_t& mantissa) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  const uint64_t flags = ((w + 0x4646464646464646) | (w - 0x3030303030303030)) & 0x8080808080808080;
  const int count = flags == 0 ? 8 : std::countr_zero(flags) >> 3;
  if (count == 0) return 0;
  if (count < 8) w = (w << (64 - 8 * count)) | (0x3030303030303030 >> (8 * count));
  w -= 0x3030303030303030;
  w = w * 10 + (w >> 8);
  constexpr uint64_t kMask = 0x000000FF000000FF;
  constexpr uint64_t kMul1 = 100 + (1000000ULL << 32);
  constexpr uint64_t kMul2 = 1 + (10000ULL << 32);
  const uint64_t value =
      static_cast<uint32_t>((((w & kMask) * kMul1) + (((w >> 16) & kMask) * kMul2)) >> 32);
  mantissa = mantissa * kPow10Int[count] + value;
  return count;
}

// The digits at p, appended to `mantissa` (which wraps past 19 digits); returns their end.
template <Decimals kDecimals>
inline const char* Digits(const char* p, const char* const end, uint64_t& mantissa) {
  if constexpr (kDecimals == Decimals::Many && std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      const int count = LeadingDigits(p, mantissa);
      p += count;
      if (count < 8) return p;
    }
  }
  while (p < end && IsDigit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
  return p;
}

// The end of a number and its value (end nullptr: no number). Returned by value, in registers,
// so that the value need not go through memory.
struct Scanned {
  const char* end;
  double value;
};

// The rest of ScanDecimal for a number with an exponent or more than 15 digits, out of line:
// the exponent from p on, then the number's value.
Scanned FinishDecimal(const char* start, const char* p, const char* end, uint64_t mantissa,
                      std::ptrdiff_t digits, std::ptrdiff_t fraction, bool negative);

// The sign, digits and fraction at the start of a number.
struct Mantissa {
  const char* end;        // where they stop
  uint64_t digits;        // their integer (wrapped past 19 digits)
  std::ptrdiff_t count;   // how many digits
  std::ptrdiff_t places;  // how many of them after the point
  bool negative;
};

template <Decimals kDecimals>
inline Mantissa ScanMantissa(const char* p, const char* const end) {
  Mantissa m{};
  // Without a branch: the signs of a table's numbers follow no pattern a predictor could learn.
  const char first = p < end ? *p : '\0';
  m.negative = first == '-';
  p += m.negative | (first == '+');
  const char* const intStart = p;
  uint64_t digits = 0;
  while (p < end && IsDigit(*p)) digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
  m.count = p - intStart;
  if (p < end && *p == '.') {
    const char* const fractionStart = ++p;
    p = Digits<kDecimals>(p, end, digits);
    m.places = p - fractionStart;
    m.count += m.places;
  }
  m.end = p;
  m.digits = digits;
  return m;
}

// True for 1 to 15 digits: an exact integer over an exact power of ten.
inline bool IsPlain(const Mantissa& m) {
  return static_cast<std::size_t>(m.count - 1) < 15;
}

// The value of a plain mantissa: the integer converts as a signed one (one instruction), the
// division rounds correctly, the sign goes in as a bit.
inline double PlainValue(const Mantissa& m) {
  const double v = static_cast<double>(static_cast<int64_t>(m.digits)) / kPow10[m.places];
  return std::bit_cast<double>(std::bit_cast<uint64_t>(v) | (uint64_t{m.negative} << 63));
}

inline Scanned Finish(const char* start, const Mantissa& m, const char* end) {
  return FinishDecimal(start, m.end, end, m.digits, m.count, m.places, m.negative);
}

}  // namespace decimal_detail

// The number that starts at p (nothing skipped before it), read up to `end` at most. Returns the
// end of the number and stores its value in `out`; nullptr (`out` untouched) when no number
// starts at p, when its exponent has no digit, or when it is beyond +-3.4e38. What follows the
// number is the caller's to check.
template <Decimals kDecimals = Decimals::Few>
inline const char* ScanDecimal(const char* p, const char* const end, double& out) {
  const decimal_detail::Mantissa m = decimal_detail::ScanMantissa<kDecimals>(p, end);
  if (decimal_detail::IsPlain(m) && !(m.end < end && (*m.end | 0x20) == 'e')) {
    out = decimal_detail::PlainValue(m);
    return m.end;
  }
  const decimal_detail::Scanned rest = decimal_detail::Finish(p, m, end);
  if (rest.end != nullptr) out = rest.value;
  return rest.end;
}

// The whole of `text` as one number (no blanks around it), as ParseReal reads it.
template <Decimals kDecimals = Decimals::Few>
inline std::optional<double> ParseDecimal(std::string_view text) {
  const char* const end = text.data() + text.size();
  const decimal_detail::Mantissa m = decimal_detail::ScanMantissa<kDecimals>(text.data(), end);
  if (decimal_detail::IsPlain(m) && m.end == end) return decimal_detail::PlainValue(m);
  const decimal_detail::Scanned rest = decimal_detail::Finish(text.data(), m, end);
  if (rest.end == nullptr || rest.end != end) return std::nullopt;
  return rest.value;
}

// The number at d[at] of the line `s`, followed by a blank or the end of the line: stores it in
// `out`, moves `at` past it and returns true. Anything else leaves both alone (false).
template <Decimals kDecimals = Decimals::Few, class Real>
inline bool ReadDecimal(std::string_view s, std::size_t& at, Real& out) {
  const char* const start = s.data() + at;
  const char* const end = s.data() + s.size();
  const decimal_detail::Mantissa m = decimal_detail::ScanMantissa<kDecimals>(start, end);
  if (decimal_detail::IsPlain(m) && (m.end == end || IsBlank(*m.end))) {
    out = static_cast<Real>(decimal_detail::PlainValue(m));
    at = static_cast<std::size_t>(m.end - s.data());
    return true;
  }
  const decimal_detail::Scanned rest = decimal_detail::Finish(start, m, end);
  if (rest.end == nullptr || (rest.end < end && !IsBlank(*rest.end))) return false;
  out = static_cast<Real>(rest.value);
  at = static_cast<std::size_t>(rest.end - s.data());
  return true;
}

}  // namespace nmv
