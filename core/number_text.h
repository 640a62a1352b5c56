#pragma once

#include <string>
#include <string_view>

#include "core/extended/extended.h"

namespace calc {

// ParseNumber: the display text as an 80-bit value, correctly rounded (ties to even).
//   [spaces] [+|-] digits [S digits] [(E|e) [+|-] exponent digits] [spaces]
// with S the decimal mark (',' in these examples, as in FormatNumber's); at least one digit or
// S before the exponent.
// Exponent digits are taken while their running value is below 500, so "1E0500" is 10^500
// and "1E5000" fails on its left-over "0". An exponent without digits is 0 ("5E" is 5).
//   "5", " 5 ", "+5", "5," -> 5      "," -> +0      "-," , "-0" -> -0     ",5" -> 0.5
//   "1,5E-3" -> 0.0015   "1E-4999" -> +0 (underflow is no failure)
// Throws EConvertError ("'<text>' is not a valid floating point value", the text verbatim)
// for anything else, and for a magnitude above the largest finite 80-bit value
// ("1E4933", "2E4932"). Linear in the text's length; touches no floating-point flag.
Extended ParseNumber(std::string_view text, char mark);

// FormatNumber: fifteen significant digits of the exact value, rounded half up on the
// sixteenth, trailing zeros dropped; plain form for decimal exponents N in [-3, 15]
// (|v| about 0.d1d2... x 10^N), exponent form otherwise.
//   5 -> "5"   -2.5 -> "-2,5"   1/3 -> "0,333333333333333"   999999999999999.9 -> "1E15"
//   0.0001 -> "0,0001"   0.00001 -> "1E-5"   -1.5E-7 -> "-1,5E-7"
//   zeros and 80-bit subnormals -> "0"   infinities -> "INF", "-INF"   NaN -> "NAN"
// Never fails; the longest text is 23 characters ("-1,23456789012345E-4932" shape).
std::string FormatNumber(Extended value, char mark);

}  // namespace calc
