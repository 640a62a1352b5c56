#pragma once

// e^x and ln x on the 80-bit format's fields in 128-bit fixed point (fixed_point.h): a table
// reduction and a short polynomial, with a proven bound on the error (docs/fast-functions.md).
// Where the bound decides the rounding to 64 bits, the result is the nearest 80-bit value,
// the one MPFR gives; elsewhere, and outside the domain where the bound is proven (zeros,
// subnormals, INF, NaN, negative logarithms, ln 1, tiny arguments of e^x and results of e^x
// near or past the ends of the normal range), nothing, and the caller asks MPFR.

#include <cstdint>
#include <optional>

#include "core/extended/extended_bits.h"
#include "core/uint128.h"

namespace calc {

// value = (-1)^negative x significand x 2^(exponent - 127), within `error` units of the
// significand's last place of the exact value.
struct FixedPointApproximation {
    UInt128 significand;  // top bit set
    int exponent;         // of the top bit
    bool negative;
    std::uint64_t error;
};

std::optional<FixedPointApproximation> ExpApproximation(const ExtendedBits& x);
std::optional<FixedPointApproximation> LnApproximation(const ExtendedBits& x);

// The nearest normal 80-bit value, when the approximation's error bound decides it.
std::optional<ExtendedBits> RoundedApproximation(const FixedPointApproximation& approximation);

std::optional<ExtendedBits> FastExp(const ExtendedBits& x);
std::optional<ExtendedBits> FastLn(const ExtendedBits& x);

}  // namespace calc
