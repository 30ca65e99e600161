// Number formats of the text files the program writes.
#pragma once

#include <string>

namespace nmv {

// Right-aligned in w characters, widened when longer.
std::string IntW(long long value, int w);
// Right-aligned in w characters with d decimals, widened when longer.
std::string FixedW(double value, int w, int d);
// Exactly w characters: sign position (blank or "-"), one digit, ".", w-9 digits, "E", the
// exponent's sign and four exponent digits: ExpW(123.4, 12) == " 1.234E+0002".
std::string ExpW(double value, int w);

}  // namespace nmv
