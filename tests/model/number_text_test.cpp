// Locale-free number texts.
#include "model/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace nmv {
namespace {

// Only plain decimal forms with an optional sign, point and e/E exponent parse. The D exponent,
// comma, leading space, hex, inf and nan are refused. Underflow ("1e-400") gives 0, while overflow
// ("1e400") is refused.
TEST(ParseReal, AcceptsDecimalFormsOnly) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"1.5", true, 1.5}, {"-2", true, -2},    {"+3.25E-2", true, 0.0325}, {"4e3", true, 4000},
      {".5", true, 0.5},  {"7.", true, 7},     {"1.0D+00", false, 0},      {"1,5", false, 0},
      {"", false, 0},     {"-", false, 0},     {"1e", false, 0},           {"inf", false, 0},
      {"nan", false, 0},  {" 1", false, 0},    {"1e-400", true, 0},        {"1e400", false, 0},
      {"0x10", false, 0}, {"1.2.3", false, 0},
  };
  for (const Case& c : cases) {
    auto v = ParseReal(c.text);
    EXPECT_EQ(v.has_value(), c.ok) << c.text;
    // The value is compared only when a parse was both expected and obtained.
    if (v && c.ok) {
      EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
  }
}

// The model holds single precision: a number beyond it would load as infinity.
TEST(ParseReal, RefusesNumbersBeyondTheFloatRangeAndSaysSo) {
  // 3.4e38 lies under float's maximum and 3.5e38 above it. "1e39x" is not a number at all, so it
  // gets the plain phrase. 1e-50 is accepted although it is below float's range.
  struct Case {
    const char* text;
    bool ok;
    bool beyond;
  } cases[] = {
      {"3.4e38", true, false}, {"-3.4e38", true, false},
      {"3.5e38", false, true}, {"1e39", false, true},
      {"-1E+39", false, true}, {"1e400", false, true},
      {"1e-50", true, false},  {"abc", false, false},
      {"1e39x", false, false}, {"123456789012345678901234567890123456789012", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseReal(c.text).has_value(), c.ok) << c.text;
    EXPECT_EQ(IsBeyondFloatRange(c.text), c.beyond) << c.text;
    EXPECT_EQ(ExpectedNumberPhrase(c.text), c.beyond ? "a number within +-3.4e38" : "a number")
        << c.text;
  }
}

TEST(ParseInt, AcceptsSignAndDigitsWithinInt32) {
  // The range is exactly int32; ParseIntTrimmed drops surrounding spaces first.
  EXPECT_EQ(ParseInt("-2147483648"), -2147483648LL);
  EXPECT_EQ(ParseInt("+12"), 12);
  EXPECT_FALSE(ParseInt("2147483648"));
  EXPECT_FALSE(ParseInt("1.0"));
  EXPECT_FALSE(ParseInt("12a"));
  EXPECT_EQ(ParseIntTrimmed("   12 "), 12);
}

TEST(FormatFixed, RoundsToTheDecimalsAsTheFormsShow) {
  EXPECT_EQ(FormatFixed(987.654, 2), "987.65");
  EXPECT_EQ(FormatFixed(-9999, 1), "-9999.0");
  EXPECT_EQ(FormatFixed(2.5, 2), "2.50");
  // 987.625 and -0.125 are exact in binary, so these are true ties, and they round away from zero.
  EXPECT_EQ(FormatFixed(987.625, 2), "987.63") << "halves away from zero";
  EXPECT_EQ(FormatFixed(-0.125, 2), "-0.13");
  // A negative value that rounds to zero loses its sign.
  EXPECT_EQ(FormatFixed(-0.001, 2), "0.00");
  // Values this large switch to exponent form with nine decimals and a four-digit exponent.
  EXPECT_EQ(FormatFixed(12345678901.0, 2), "1.234567890E+0010");
  // ParseLenient gives 0 for text that is no number and trims spaces.
  EXPECT_EQ(ParseLenient("abc"), 0.0);
  EXPECT_EQ(ParseLenient(" 2.5 "), 2.5);
}

}  // namespace
}  // namespace nmv

namespace nmv {
namespace {

TEST(ParseReal, ShortDecimalsRoundAsStrtodDoes) {
  // Short decimals take a quicker path than the rest; both must give the correctly rounded
  // double, sign of zero included.
  std::uint64_t seed = 88172645463325252ull;
  // A xorshift generator with a fixed seed makes every run test the same strings.
  auto next = [&] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  for (int i = 0; i < 200000; ++i) {
    const int digits = 1 + static_cast<int>(next() % 15);
    std::string s = (next() & 1) ? "-" : "";
    // A point is inserted only for positions 1 to digits-1. Positions 0 and digits give an
    // integer, and an all-zero "-" string checks that -0 keeps its sign.
    const int point = static_cast<int>(next() % static_cast<std::uint64_t>(digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point && d > 0) s += '.';
      s += static_cast<char>('0' + next() % 10);
    }
    const auto v = ParseReal(s);
    ASSERT_TRUE(v.has_value()) << s;
    const double want = std::strtod(s.c_str(), nullptr);
    ASSERT_EQ(*v, want) << s;
    ASSERT_EQ(std::signbit(*v), std::signbit(want)) << s;
  }
  // These cover a leading plus and a bare point on either side.
  EXPECT_EQ(ParseReal("+12.5"), 12.5);
  EXPECT_EQ(ParseReal(".5"), 0.5);
  EXPECT_EQ(ParseReal("5."), 5.0);
}

}  // namespace
}  // namespace nmv

namespace nmv {
namespace {

TEST(NumberText, WritesWhatPrintfWritesInTheCLocale) {
  // The process runs in the "C" locale here, so printf is the reference.
  std::vector<double> values = {0.0,   -0.0,        0.5,     1.5,    2.5,       -2.5,
                                0.125, 1e300,       -1e-300, 5e-324, 123456789, 9.9996,
                                999.5, 0.000123456, NAN,     -NAN,   INFINITY,  -INFINITY};
  std::uint64_t seed = 2463534242ull;
  auto next = [&] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  // Random integers within +-1e6 scaled by powers of two from 2^-80 to 2^39 add many values of
  // differing magnitude.
  for (int i = 0; i < 5000; ++i)
    values.push_back(std::ldexp(static_cast<double>(next() % 2000001) - 1000000.0,
                                static_cast<int>(next() % 120) - 80));
  // 1e300 under %.17f prints 301 digits, the point and 17 decimals (319 characters), so 512 holds
  // every case.
  char want[512];
  for (double v : values)
    for (int p : {0, 1, 2, 3, 6, 9, 17}) {
      std::snprintf(want, sizeof want, "%.*f", p, v);
      ASSERT_EQ(FixedText(v, p), want) << p;
      std::snprintf(want, sizeof want, "%.*E", p, v);
      ASSERT_EQ(ExponentText(v, p), want) << p;
      std::snprintf(want, sizeof want, "%.*g", p, v);
      ASSERT_EQ(GeneralText(v, p), want) << p;
    }
  EXPECT_EQ(PadLeft("7", 3), "  7");
  // PadLeft pads to the width on the left but never cuts a longer text.
  EXPECT_EQ(PadLeft("1234", 3), "1234") << "widened, not cut";
}

// Sets a comma-decimal locale for the process while it lives; `ok` is false when the system
// does not have it.
class CommaLocale {
 public:
  CommaLocale() {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The old name is copied into a string because a later setlocale call may overwrite the text
    // the returned pointer shows.
    old_ = old ? old : "C";
    ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  }
  // The destructor restores the locale even when the test fails or skips.
  ~CommaLocale() { std::setlocale(LC_ALL, old_.c_str()); }
  bool ok = false;

 private:
  std::string old_;
};

TEST(NumberText, KeepsThePointInACommaDecimalLocale) {
  CommaLocale comma;
  if (!comma.ok) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (see `locale -a`)";
  char printed[32];
  std::snprintf(printed, sizeof printed, "%.1f", 1.5);
  // Checking that printf now writes a comma proves the locale is really in force before the
  // library's output is compared.
  ASSERT_STREQ(printed, "1,5") << "the locale is in force";
  EXPECT_EQ(FixedText(1.5, 1), "1.5");
  EXPECT_EQ(ExponentText(-1234.5, 3), "-1.234E+03");
  EXPECT_EQ(GeneralText(0.25, 6), "0.25");
  EXPECT_EQ(FormatDecimal(987.625, 2), "987.63");
  EXPECT_EQ(FormatDecimal(NAN, 2), "nan");
  EXPECT_EQ(FormatFixed(12345678901.0, 2), "1.234567890E+0010");
  EXPECT_EQ(ParseReal("1.5"), 1.5);
  // The comma form is still refused, so parsing does not follow the locale either.
  EXPECT_FALSE(ParseReal("1,5"));
}

}  // namespace
}  // namespace nmv
