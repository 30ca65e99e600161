// Locale-free conversions between numbers and the texts of fields and files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nmv {

// Strict integer: optional sign and decimal digits, nothing else, within int32.
std::optional<int32_t> ParseInt(std::string_view text);
// Strict decimal real: optional sign, digits with an optional "." fraction, optional exponent
// introduced by "E" or "e". No blanks, no "D" exponent, no inf/nan, and nothing beyond the float
// range (the model holds single precision: 1e39 would become infinity); values too small for a
// double read as 0.
std::optional<double> ParseReal(std::string_view text);
// True for a text that ParseReal refuses only for its size: a number beyond +-3.4e38.
bool IsBeyondFloatRange(std::string_view text);
// The expectation of a message about a number that did not convert: "a number", or "a number
// within +-3.4e38" when the text is a number of a size the model cannot hold.
std::string ExpectedNumberPhrase(std::string_view text);
// Lenient parse of a form field: the strict parse of the text without surrounding blanks,
// 0 when that fails. Never reports anything.
double ParseLenient(std::string_view text);
// As ParseReal / ParseInt after dropping blanks (codes 0..32) around the number.
std::optional<double> ParseRealTrimmed(std::string_view text);
std::optional<int32_t> ParseIntTrimmed(std::string_view text);

std::string_view TrimBlanks(std::string_view text);

// Fixed-point text with `decimals` decimals, rounded from 18 significant
// digits, then halves away from zero (987.625 gives "987.63", 0.125 gives "0.13"). A value that
// rounds to zero has no minus sign.
std::string FormatDecimal(double value, int decimals);

// Fixed-point text with `decimals` decimals as the forms show numbers (precision 10): values
// with more than 10 integer digits switch to the exponent form.
std::string FormatFixed(double value, int decimals);

// What printf writes for "%.*f", "%.*E" and "%.*g" in the "C" locale, whatever the process's
// locale is: the written files and figures keep "." as decimal separator for every user. NaN and
// infinity read "nan", "inf" ("NAN", "INF" in the exponent form), with their sign.
std::string FixedText(double value, int decimals);
std::string ExponentText(double value, int decimals);
std::string GeneralText(double value, int significant);
// `text` right-aligned in `width` characters, as printf's "%*s": a longer text stays whole.
std::string PadLeft(std::string text, int width);

}  // namespace nmv
