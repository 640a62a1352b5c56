#pragma once

#include <cstdint>

#include "core/big_integer.h"
#include "core/extended_bits.h"

namespace calc {

// w x 10^q rounded to the 80-bit format, ties to even, when the tabled power decides it.
// Declines the subnormal range and results of the largest value or beyond, whose edges the
// exact path knows.
bool FastToExtended(UInt128 w, std::int64_t q, bool negative, ExtendedBits& out);

// The value lies strictly between w x 10^q and (w + 1) x 10^q: when both ends round alike,
// so does everything between them.
bool FastToExtendedBetween(UInt128 w, std::int64_t q, bool negative, ExtendedBits& out);

// A point of the 80-bit grid (subnormals included) at most one step from the floor of
// w x 10^q; a biased exponent of 0x7FFF or more is beyond the finite values.
struct GridPoint {
    std::uint64_t significand;
    std::int64_t biased_exponent;
};

// For a value within a relative 2^-120 of w x 10^q (the first 38 digits of a text and
// their exponent): its nearest 80-bit value is this point or the next one up.
GridPoint EstimateFloor(UInt128 w, std::int64_t q);

}  // namespace calc
