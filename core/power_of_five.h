#pragma once

#include <bit>
#include <cstdint>

#include "core/big_integer.h"

namespace calc {

// Powers of five as 128-bit mantissas with their top bit set, for every decimal exponent the
// 80-bit range needs: a conversion is then one or two 128-bit products instead of
// arbitrary-precision arithmetic, and only a product too near a rounding edge needs the
// latter. 5^q lies in (mantissa - error, mantissa] x 2^exponent; error 0 means exact.
struct PowerOfFive {
    UInt128 mantissa;
    int exponent;
    int error;
};

// The tables reach 5^-5040 .. 5^5040, beyond every decimal exponent a conversion asks for
// (the parse path's -4992 .. 4932, the format path's about -4920 .. 4950).
inline constexpr std::int64_t kPowerOfFiveLimit = 5040;

// False beyond the tables, or in the one case where rounding the product up would carry.
bool TabledPowerOfFive(std::int64_t q, PowerOfFive& out);

// 5^q to 128 bits, within a few units either way; |q| <= kPowerOfFiveLimit.
PowerOfFive TruncatedPowerOfFive(std::int64_t q);

constexpr int BitWidth(UInt128 value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? 64 + std::bit_width(high)
                     : std::bit_width(static_cast<std::uint64_t>(value));
}

struct Product256 {
    UInt128 high;
    UInt128 low;
};

// The full 256-bit product.
inline Product256 MultiplyWide(UInt128 x, UInt128 y) {
    const auto x0 = static_cast<std::uint64_t>(x);
    const auto x1 = static_cast<std::uint64_t>(x >> 64);
    const auto y0 = static_cast<std::uint64_t>(y);
    const auto y1 = static_cast<std::uint64_t>(y >> 64);
    const UInt128 p10 = UInt128{x1} * y0;
    const UInt128 p11 = UInt128{x1} * y1;
    if (x0 == 0) return {p11 + (p10 >> 64), p10 << 64};  // a 64-bit factor: half the work
    const UInt128 p00 = UInt128{x0} * y0;
    const UInt128 p01 = UInt128{x0} * y1;
    const UInt128 middle =
        (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
    return {p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64),
            (middle << 64) | static_cast<std::uint64_t>(p00)};
}

// a * mantissa as its top 128 and low 64 bits.
struct Product192 {
    UInt128 top;
    std::uint64_t low;
};

inline Product192 MultiplyByMantissa(std::uint64_t a, const PowerOfFive& power) {
    const UInt128 low = UInt128{a} * static_cast<std::uint64_t>(power.mantissa);
    const UInt128 high = UInt128{a} * static_cast<std::uint64_t>(power.mantissa >> 64);
    return {high + (low >> 64), static_cast<std::uint64_t>(low)};
}

}  // namespace calc
