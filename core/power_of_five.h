#pragma once

#include <array>
#include <bit>
#include <cassert>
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

constexpr int BitWidth(UInt128 value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return static_cast<int>(high != 0 ? 64 + std::bit_width(high)
                                      : std::bit_width(static_cast<std::uint64_t>(value)));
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

// The tables behind TabledPowerOfFive, inline so that a conversion's one lookup is too.
namespace power_of_five_tables {

// 5^(kFineSteps * a + b) = coarse[a] x fine[b]: 56 exact powers and 181 rounded ones, six
// kilobytes built on the first conversion.
inline constexpr int kFineSteps = 56;
inline constexpr int kCoarseLimit = 90;

struct PowerTables {
    std::array<PowerOfFive, kFineSteps> fine;
    std::array<PowerOfFive, 2 * kCoarseLimit + 1> coarse;
};

// Built on the first conversion: the rounded powers need big-integer arithmetic.
PowerTables BuildPowerTables();

inline const PowerTables& Tables() {
    static const PowerTables tables = BuildPowerTables();
    return tables;
}

struct PowerParts {
    std::int64_t a;
    std::int64_t b;
    const PowerOfFive& coarse;
    const PowerOfFive& fine;
};

inline PowerParts Parts(std::int64_t q) {
    assert(q >= -kPowerOfFiveLimit && q <= kPowerOfFiveLimit);
    const std::int64_t b = ((q % kFineSteps) + kFineSteps) % kFineSteps;
    const std::int64_t a = (q - b) / kFineSteps;
    const PowerTables& tables = Tables();
    return {a, b, tables.coarse[static_cast<std::size_t>(a + kCoarseLimit)],
            tables.fine[static_cast<std::size_t>(b)]};
}

// coarse x fine, its top 128 bits with the leading one set, and the exponent.
inline PowerOfFive CutProduct(const PowerParts& parts) {
    auto [high, low] = MultiplyWide(parts.coarse.mantissa, parts.fine.mantissa);
    int exponent = parts.coarse.exponent + parts.fine.exponent + 128;
    if ((high >> 127) == 0) {
        high = (high << 1) | (low >> 127);
        --exponent;
    }
    return {high, exponent, 0};
}

}  // namespace power_of_five_tables

// False beyond the tables, or in the one case where rounding the product up would carry.
inline bool TabledPowerOfFive(std::int64_t q, PowerOfFive& out) {
    if (q < -kPowerOfFiveLimit || q > kPowerOfFiveLimit) return false;
    const auto parts = power_of_five_tables::Parts(q);
    if (parts.a == 0 || parts.b == 0) {
        out = parts.a == 0 ? parts.fine : parts.coarse;
        return true;
    }
    // coarse is less than e units high, so the product's top 128 bits, cut off and plus
    // one, are less than 2e + 1 units high (2e from a one-bit normalising shift).
    const PowerOfFive cut = power_of_five_tables::CutProduct(parts);
    if (cut.mantissa == ~UInt128{0}) return false;
    out = {cut.mantissa + 1, cut.exponent, 2 * parts.coarse.error + 1};
    return true;
}

// 5^q to 128 bits, within a few units either way; |q| <= kPowerOfFiveLimit.
inline PowerOfFive TruncatedPowerOfFive(std::int64_t q) {
    const auto parts = power_of_five_tables::Parts(q);
    if (parts.a == 0 || parts.b == 0) return parts.a == 0 ? parts.fine : parts.coarse;
    return power_of_five_tables::CutProduct(parts);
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
