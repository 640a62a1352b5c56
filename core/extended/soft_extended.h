#pragma once

// The 80-bit format in software: the same values and the same correctly rounded results as
// the x87 unit (rounding to nearest, ties to even, 64-bit precision, subnormals, overflow to
// INF, and the x87's choice of result for NaN operands), for machines whose long double is
// another format. The arithmetic and the square root are GNU MPFR's at precision 64 in the
// 80-bit exponent range (mpfr_extended.h); the conversions, comparisons and truncation work
// on the fields.

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <utility>

#include "core/extended/extended_bits.h"

namespace calc {

class SoftExtended {
public:
    constexpr SoftExtended() = default;  // +0

    // Every integer of up to 64 bits and every double is exact in the format.
    template <std::integral Integer>
    constexpr SoftExtended(Integer value) : bits_(OfInteger(value)) {}
    constexpr SoftExtended(double value) : bits_(OfDouble(value)) {}
    // Rounded to nearest, ties to even: for tests and for values from elsewhere.
    SoftExtended(long double value);

    static constexpr SoftExtended OfBits(const ExtendedBits& bits) {
        SoftExtended value;
        value.bits_ = bits;
        return value;
    }
    constexpr const ExtendedBits& Bits() const { return bits_; }

    explicit operator double() const;        // nearest, ties to even; INF beyond the range
    explicit operator long double() const;   // exact where long double holds the format
    explicit operator std::int64_t() const;  // toward zero; the value must be in range

    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    friend constexpr SoftExtended operator-(SoftExtended a) {
        a.bits_.negative = !a.bits_.negative;
        return a;
    }
    friend constexpr std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) {
        return Compare(a.bits_, b.bits_);
    }
    friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
        return Compare(a.bits_, b.bits_) == std::partial_ordering::equivalent;
    }

private:
    template <std::integral Integer>
    static constexpr ExtendedBits OfInteger(Integer value) {
        const bool negative = value < 0;
        // Unsigned negation, so the most negative value has its magnitude too.
        std::uint64_t magnitude = static_cast<std::uint64_t>(value);
        if (negative) magnitude = ~magnitude + 1;
        if (magnitude == 0) return ExtendedBits{0, 0, false};
        const int shift = std::countl_zero(magnitude);
        return ExtendedBits{magnitude << shift,
                            static_cast<std::uint16_t>(ExtendedBits::kBias + 63 - shift), negative};
    }

    // A double's fields read as those of a 64-bit integer: the two share their byte order.
    static_assert(std::bit_cast<std::uint64_t>(-2.5) == 0xC004000000000000);
    static constexpr ExtendedBits OfDouble(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const bool negative = (bits >> 63) != 0;
        const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        if (exponent == 0x7FF) {
            // A NaN becomes quiet, as the processor's load makes it.
            const std::uint64_t quiet = fraction != 0 ? std::uint64_t{1} << 62 : 0;
            return ExtendedBits{ExtendedBits::kIntegerBit | quiet | fraction << 11,
                                ExtendedBits::kMaxBiasedExponent, negative};
        }
        if (exponent == 0) {
            if (fraction == 0) return ExtendedBits{0, 0, negative};
            const int shift = std::countl_zero(fraction);  // fraction x 2^-1074
            return ExtendedBits{fraction << shift,
                                static_cast<std::uint16_t>(ExtendedBits::kBias + 63 - shift - 1074),
                                negative};
        }
        return ExtendedBits{ExtendedBits::kIntegerBit | fraction << 11,
                            static_cast<std::uint16_t>(exponent - 1023 + ExtendedBits::kBias),
                            negative};
    }

    static constexpr bool IsNaNBits(const ExtendedBits& b) {
        // Unnormals, an exponent without the integer bit, are no numbers either.
        return (b.biased_exponent == ExtendedBits::kMaxBiasedExponent &&
                b.significand != ExtendedBits::kIntegerBit) ||
               (b.biased_exponent != 0 && (b.significand & ExtendedBits::kIntegerBit) == 0);
    }

    static constexpr std::partial_ordering Compare(const ExtendedBits& a, const ExtendedBits& b) {
        if (IsNaNBits(a) || IsNaNBits(b)) return std::partial_ordering::unordered;
        // The magnitude orders as exponent, then significand; both zeros are equal.
        const auto magnitude = [](const ExtendedBits& x) {
            return std::pair{x.biased_exponent, x.significand};
        };
        const bool a_zero = a.significand == 0;
        const bool b_zero = b.significand == 0;
        if (a_zero && b_zero) return std::partial_ordering::equivalent;
        const bool a_negative = a.negative && !a_zero;
        const bool b_negative = b.negative && !b_zero;
        if (a_negative != b_negative) {
            return a_negative ? std::partial_ordering::less : std::partial_ordering::greater;
        }
        return a_negative ? magnitude(b) <=> magnitude(a) : magnitude(a) <=> magnitude(b);
    }

    friend constexpr bool IsNaN(SoftExtended x) { return IsNaNBits(x.bits_); }

    ExtendedBits bits_{0, 0, false};
};

SoftExtended Trunc(SoftExtended x);
SoftExtended SquareRoot(SoftExtended x);

constexpr SoftExtended Abs(SoftExtended x) {
    ExtendedBits bits = x.Bits();
    bits.negative = false;
    return SoftExtended::OfBits(bits);
}

constexpr bool IsInf(SoftExtended x) {
    return x.Bits().biased_exponent == ExtendedBits::kMaxBiasedExponent &&
           x.Bits().significand == ExtendedBits::kIntegerBit;
}

constexpr ExtendedBits BitsOf(SoftExtended x) { return x.Bits(); }

}  // namespace calc
