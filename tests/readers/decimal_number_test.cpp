// The readers' number parser: the grammar and range of ParseReal, its values bit for bit (signs,
// ".5", 15 to 20 digits, exponents, overflow, trailing text), the float a table stores, and the
// numbers of the real program outputs.
#include "readers/decimal_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/number_text.h"
#include "tests/test_support.h"

namespace nmv {
namespace {

template <class T>
bool sameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Both ways of reading the decimals and ParseReal agree on `text`: all refuse it, or all give the
// same bits.
::testing::AssertionResult agreesWithParseReal(std::string_view text) {
  const auto general = ParseReal(text);
  for (const auto mine : {ParseDecimal<Decimals::Few>(text), ParseDecimal<Decimals::Many>(text)}) {
    if (mine.has_value() != general.has_value())
      return ::testing::AssertionFailure()
             << "\"" << text << "\": " << (mine ? "read" : "refused") << " here, "
             << (general ? "read" : "refused") << " by ParseReal";
    if (mine && !sameBits(*mine, *general))
      return ::testing::AssertionFailure()
             << "\"" << text << "\": " << *mine << " here, " << *general << " by ParseReal";
  }
  return ::testing::AssertionSuccess();
}

struct Case {
  const char* text;
  std::optional<double> value;
};

TEST(ParseDecimal, ReadsNumbersAndRefusesBadTextAsParseRealDoes) {
  const Case cases[] = {
      // Signs and where the digits are.
      {"0", 0.0},
      {"-0.0", -0.0},
      {"+1.5", 1.5},
      {"-1.5", -1.5},
      {".5", 0.5},
      {"-.5", -0.5},
      {"5.", 5.0},
      {"-0.707115", -0.707115},
      {"12345678.12345678", 12345678.12345678},  // eight digits at a time on both sides
      {"-0.1234567890", -0.1234567890},
      // 15, 16, 17, 19 and 20 digits; 2^53 + 1 rounds to even.
      {"0.123456789012345", 0.123456789012345},
      {"0.1234567890123456", 0.1234567890123456},
      {"1.2345678901234567", 1.2345678901234567},
      {"1234567890123456789", 1234567890123456789.0},
      {"12345678901234567890", 12345678901234567890.0},
      {"9007199254740993", 9007199254740993.0},
      {"0.000000000000000000000000000001", 1e-30},
      // Exponents, in and beyond the range of one exact multiplication.
      {"1E5", 1e5},
      {"-1.23456789E-05", -1.23456789E-05},
      {"1.0e+00", 1.0},
      {"1e22", 1e22},
      {"1e23", 1e23},
      {"4.9406564584124654e-30", 4.9406564584124654e-30},
      {"1e0000000000000000000001", 10.0},
      {"3.4e38", 3.4e38},
      {"1e-300", 1e-300},
      {"1e-400", 0.0},  // below the double range: zero
      {"-1e-400", -0.0},
      // Beyond the float range of the model.
      {"3.5e38", std::nullopt},
      {"-1e39", std::nullopt},
      {"1.7976931348623157e308", std::nullopt},
      {"1e99999999999", std::nullopt},
      {"123456789012345678901234567890123456789012", std::nullopt},
      // Not numbers, or numbers with text after them.
      {"", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"-.", std::nullopt},
      {"e5", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"1.5e1.0", std::nullopt},
      {"2.5D+03", std::nullopt},
      {"1.5x", std::nullopt},
      {"1.5 ", std::nullopt},
      {" 1.5", std::nullopt},
      {"1,5", std::nullopt},
      {"1..5", std::nullopt},
      {"--1", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1.0-100", std::nullopt},  // Fortran's exponent without "E" is the fchk reader's own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto v = ParseDecimal<Decimals::Many>(c.text);
    ASSERT_EQ(v.has_value(), c.value.has_value());
    if (v) {
      EXPECT_TRUE(sameBits(*v, *c.value)) << *v << " read, " << *c.value << " expected";
    }
    EXPECT_TRUE(agreesWithParseReal(c.text));
  }
  // A view of no text at all (no data pointer) is not a number either.
  EXPECT_FALSE(ParseDecimal(std::string_view()).has_value());
  EXPECT_FALSE(ParseDecimal<Decimals::Many>(std::string_view()).has_value());
  std::size_t at = 0;
  double v = 0;
  EXPECT_FALSE(ReadDecimal(std::string_view(), at, v));
}

TEST(ReadDecimal, TakesANumberEndedByABlankOrTheLineEnd) {
  struct LineCase {
    const char* line;
    std::size_t at;
    bool read;
    float value;
    std::size_t after;
  };
  const LineCase cases[] = {
      {"  -0.12   0.34", 2, true, -0.12f, 7},
      {"  -0.12   0.34", 10, true, 0.34f, 14},
      {"1.5\t2", 0, true, 1.5f, 3},
      {"-1.5E-03\r", 0, true, -1.5e-3f, 8},
      {"-0.12-0.34", 0, false, 0, 0},  // numbers that run together go to the column reader
      {"0.12,", 0, false, 0, 0},
      {"1.5e40 2", 0, false, 0, 0},  // beyond the float range
      {"x 1.5", 0, false, 0, 0},
      {"  1.5", 0, false, 0, 0},  // blanks before the number are the caller's to skip
      {"1.5", 3, false, 0, 3},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " at " + std::to_string(c.at));
    std::size_t at = c.at, atMany = c.at;
    float out = 7.0f, outMany = 7.0f;
    ASSERT_EQ(ReadDecimal(c.line, at, out), c.read);
    EXPECT_EQ(at, c.read ? c.after : c.at);
    EXPECT_EQ(out, c.read ? c.value : 7.0f);  // untouched when nothing is read
    ASSERT_EQ(ReadDecimal<Decimals::Many>(c.line, atMany, outMany), c.read);
    EXPECT_EQ(atMany, at);
    EXPECT_EQ(outMany, out);
  }
  // The double result keeps the digits a float drops.
  std::size_t at = 0;
  double d = 0;
  ASSERT_TRUE(ReadDecimal("0.1234567890123", at, d));
  EXPECT_EQ(d, 0.1234567890123);
}

TEST(ReadDecimal, StoresTheDoubleRoundedToFloat) {
  // Just above the midpoint of 1 and the next float, so close that the double is the midpoint
  // itself, which rounds to the even float 1; the decimal rounded straight to float would give
  // the float above. The tables have always held the double rounded to float.
  const std::string text = "1.00000005960464477539062500001";
  std::size_t at = 0;
  float f = 0;
  ASSERT_TRUE(ReadDecimal(text, at, f));
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(f, static_cast<float>(*ParseReal(text)));
  EXPECT_EQ(std::nextafter(1.0f, 2.0f), std::strtof(text.c_str(), nullptr));
}

// Texts made of the pieces of a listing's numbers, in every order that can go wrong: more
// digits than a double holds, leading zeros, exponents at and past the fast range, stray signs,
// points and letters.
TEST(ParseDecimal, AgreesWithParseRealOnGeneratedTexts) {
  std::mt19937_64 random(20261215);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); };
  auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + below(10));
    return s;
  };
  const char* const junk[] = {"", "", "", "", "x", ".", "-", "+", "e", "E-", "D+01", ",", "]"};
  for (int k = 0; k < 200000; ++k) {
    std::string s;
    const int sign = below(4);
    if (sign == 1) s += '-';
    if (sign == 2) s += '+';
    if (below(4) == 0) s += std::string(static_cast<std::size_t>(below(25)), '0');
    s += digits(below(4) == 0 ? below(22) : below(3));
    if (below(5) != 0) s += '.' + digits(below(5) == 0 ? below(26) : below(12));
    if (below(3) == 0) {
      s += below(2) ? 'E' : 'e';
      const int expSign = below(3);
      if (expSign == 1) s += '-';
      if (expSign == 2) s += '+';
      s += std::to_string(below(4) == 0 ? below(400) : below(30));
    }
    s += junk[below(13)];
    ASSERT_TRUE(agreesWithParseReal(s));
    const auto general = ParseReal(s);
    std::size_t at = 0, atMany = 0;
    float f = 0, fMany = 0;
    ASSERT_EQ(ReadDecimal(s, at, f), general.has_value()) << s;
    ASSERT_EQ(ReadDecimal<Decimals::Many>(s, atMany, fMany), general.has_value()) << s;
    if (general) {
      ASSERT_TRUE(sameBits(f, static_cast<float>(*general))) << s;
      ASSERT_TRUE(sameBits(fMany, f)) << s;
    }
  }
}

// Every word of every real output: the parser reads what ParseReal reads, bit for bit.
TEST(ParseDecimal, AgreesWithParseRealOnEveryWordOfTheCorpus) {
  const std::string dir = test::CorpusDir();
  if (dir.empty()) GTEST_SKIP() << "corpus folder absent";
  std::size_t numbers = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string text = test::ReadFile(entry.path().string());
    for (std::size_t at = 0; at < text.size();) {
      while (at < text.size() && IsBlank(text[at])) ++at;
      std::size_t end = at;
      while (end < text.size() && !IsBlank(text[end])) ++end;
      const std::string_view word(text.data() + at, end - at);
      if (!word.empty()) {
        ASSERT_TRUE(agreesWithParseReal(word)) << entry.path();
        numbers += ParseReal(word).has_value();
      }
      at = end;
    }
  }
  EXPECT_GT(numbers, 100000u);
}

}  // namespace
}  // namespace nmv
