#pragma once

#include <cstdint>

#include "core/decimal_syntax.h"
#include "core/decimal_to_extended.h"
#include "core/extended_bits.h"

namespace calc {

// The exact path: digits[first..last] x 10^exponent (exponent that of the last digit;
// digits[first] and digits[last] non-zero) rounded to the 80-bit format, ties to even, by
// comparing the digits with the halfway point above `estimate`, which must be the floor of
// the value or one grid step either side of it. False when the magnitude is above the
// largest finite value.
bool RoundByDigitComparison(const DecimalDigits& digits, std::int64_t first, std::int64_t last,
                            std::int64_t exponent, GridPoint estimate, bool negative,
                            ExtendedBits& out);

}  // namespace calc
