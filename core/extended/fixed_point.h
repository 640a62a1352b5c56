#pragma once

// Unsigned fixed-point arithmetic on 128-bit words (core/uint128.h), for function values that
// must come out bit for bit the same on every machine: only integer operations, so neither
// excess precision nor a software floating-point library changes a bit.

#include <bit>
#include <cstdint>
#include <optional>

#include "core/uint128.h"

namespace calc::fixed_point {

constexpr std::uint64_t High(UInt128 x) { return static_cast<std::uint64_t>(x >> 64); }
constexpr std::uint64_t Low(UInt128 x) { return static_cast<std::uint64_t>(x); }
constexpr UInt128 Join(std::uint64_t high, std::uint64_t low) {
    return (UInt128(high) << 64) | UInt128(low);
}

constexpr int LeadingZeros(UInt128 x) {
    return High(x) != 0 ? std::countl_zero(High(x)) : 64 + std::countl_zero(Low(x));
}

// The full 128-bit product of two 64-bit words.
constexpr UInt128 MultiplyWide(std::uint64_t a, std::uint64_t b) { return UInt128(a) * b; }

// floor(a x b / 2^128), exact: with a and b read as fractions of 2^128 (or one of them as a
// fraction of 2^127 and so on), the product on the same scale, one unit at most below it.
constexpr UInt128 MultiplyHigh(UInt128 a, UInt128 b) {
    const UInt128 low_low = MultiplyWide(Low(a), Low(b));
    const UInt128 low_high = MultiplyWide(Low(a), High(b));
    const UInt128 high_low = MultiplyWide(High(a), Low(b));
    const UInt128 high_high = MultiplyWide(High(a), High(b));
    const UInt128 middle = UInt128(High(low_low)) + Low(low_high) + Low(high_low);
    return high_high + High(low_high) + High(high_low) + High(middle);
}

// floor(a x b / 2^128) or one less: the low words' product, below 2^128, is left out.
constexpr UInt128 MultiplyHighShort(UInt128 a, UInt128 b) {
    const UInt128 high_low = MultiplyWide(High(a), Low(b));
    const UInt128 low_high = MultiplyWide(Low(a), High(b));
    const UInt128 middle = UInt128(Low(high_low)) + Low(low_high);
    return MultiplyWide(High(a), High(b)) + High(high_low) + High(low_high) + High(middle);
}

// x shifted right by 0 to 128 bits, rounded to nearest (ties up).
constexpr UInt128 ShiftRightRounded(UInt128 x, int bits) {
    if (bits == 0) return x;
    return ((x >> (bits - 1)) + 1) >> 1;
}

// The 64-bit rounding, to nearest, of a value known only to lie within `error` units of
// `approximation`, a 128-bit word with its top bit set: its top 64 bits rounded, when every
// value of that interval rounds the same way; nothing when the interval reaches a halfway
// point (or the next binade's first value), where only a more exact value can tell.
struct RoundedSignificand {
    std::uint64_t significand;  // top bit set
    bool carried;               // rounded up to the next power of two: significand 2^63
};
constexpr std::optional<RoundedSignificand> RoundIfDecided(UInt128 approximation,
                                                           std::uint64_t error) {
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    const std::uint64_t high = High(approximation);
    const std::uint64_t fraction = Low(approximation);
    if (fraction >= error && fraction < kHalf && kHalf - fraction > error) {
        return RoundedSignificand{high, false};
    }
    if (fraction > kHalf && fraction - kHalf > error && ~fraction >= error) {
        if (high == ~std::uint64_t{0}) return RoundedSignificand{kHalf, true};
        return RoundedSignificand{high + 1, false};
    }
    return std::nullopt;
}

}  // namespace calc::fixed_point
