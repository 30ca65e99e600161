// Locale-free number texts.
#include "model/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace nmv {
namespace {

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
    if (v && c.ok) {
      EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
  }
}

TEST(ParseInt, AcceptsSignAndDigitsWithinInt32) {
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
  EXPECT_EQ(FormatFixed(987.625, 2), "987.63") << "halves away from zero";
  EXPECT_EQ(FormatFixed(-0.125, 2), "-0.13");
  EXPECT_EQ(FormatFixed(-0.001, 2), "0.00");
  EXPECT_EQ(FormatFixed(12345678901.0, 2), "1.234567890E+0010");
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
  auto next = [&] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  for (int i = 0; i < 200000; ++i) {
    const int digits = 1 + static_cast<int>(next() % 15);
    std::string s = (next() & 1) ? "-" : "";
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
  EXPECT_EQ(ParseReal("+12.5"), 12.5);
  EXPECT_EQ(ParseReal(".5"), 0.5);
  EXPECT_EQ(ParseReal("5."), 5.0);
}

}  // namespace
}  // namespace nmv
