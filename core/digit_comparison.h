#pragma once

#include <cstdint>

#include "core/decimal_syntax.h"
#include "core/extended/extended_bits.h"

namespace calc {

// A point of the 80-bit grid, subnormals included; a biased exponent of 0x7FFF or more is
// beyond the finite values.
struct GridPoint {
    std::uint64_t significand;
    std::int64_t biased_exponent;
    bool value_surely_above;  // the value is above this point by more than the estimate's error
};

// The exact path: digits[first..last] x 10^exponent (exponent that of the last digit;
// digits[first] and digits[last] non-zero) rounded to the 80-bit format, ties to even, by
// comparing the digits with the halfway point above `estimate`, which must be the floor of
// the value or one grid step either side of it. False when the magnitude is above the
// largest finite value.
bool RoundByDigitComparison(const DecimalDigits& digits, std::int64_t first, std::int64_t last,
                            std::int64_t exponent, GridPoint estimate, bool negative,
                            ExtendedBits& out);

}  // namespace calc
