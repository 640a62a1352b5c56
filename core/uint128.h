#pragma once

// UInt128: the conversions' 128-bit unsigned integer. The compiler's own where it has one
// (every 64-bit GCC target); on 32-bit targets, or with CALC87_PORTABLE_UINT128 (to test it
// on x86-64), a pair of 64-bit halves with the same operations and the same results.

#include <bit>
#include <compare>
#include <cstdint>

namespace calc {

#if defined(__SIZEOF_INT128__) && !defined(CALC87_PORTABLE_UINT128)

__extension__ typedef unsigned __int128 UInt128;

// value x factor + addend, modulo 2^128.
constexpr UInt128 MultiplyAdd(UInt128 value, std::uint32_t factor, std::uint32_t addend) {
    return value * factor + addend;
}

#else

namespace uint128_parts {

// The 128-bit product of two 64-bit words, from 32-bit halves.
constexpr void MultiplyWords(std::uint64_t a, std::uint64_t b, std::uint64_t& high,
                             std::uint64_t& low) {
    constexpr std::uint64_t kHalf = 0xFFFFFFFF;
    // 32-bit factors, so that each is one 32 x 32 -> 64-bit multiplication.
    const auto wide = [](std::uint32_t x, std::uint32_t y) { return std::uint64_t{x} * y; };
    const auto a0 = static_cast<std::uint32_t>(a);
    const auto a1 = static_cast<std::uint32_t>(a >> 32);
    const auto b0 = static_cast<std::uint32_t>(b);
    const auto b1 = static_cast<std::uint32_t>(b >> 32);
    const std::uint64_t p00 = wide(a0, b0);
    const std::uint64_t p01 = wide(a0, b1);
    const std::uint64_t p10 = wide(a1, b0);
    const std::uint64_t p11 = wide(a1, b1);
    const std::uint64_t middle = (p00 >> 32) + (p01 & kHalf) + (p10 & kHalf);
    low = (middle << 32) | (p00 & kHalf);
    high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}

// (high:low) / divisor for high < divisor, with the remainder: long division in 32-bit
// digits on a normalised divisor (Knuth's algorithm D, two quotient digits).
constexpr std::uint64_t DivideWords(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                    std::uint64_t& remainder) {
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    const int shift = std::countl_zero(divisor);
    divisor <<= shift;
    const std::uint64_t d1 = divisor >> 32;
    const std::uint64_t d0 = divisor & (kBase - 1);
    const std::uint64_t top = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
    low <<= shift;
    const std::uint64_t digits[2] = {low >> 32, low & (kBase - 1)};
    std::uint64_t partial = top;  // the running remainder, below the divisor
    std::uint64_t quotient = 0;
    for (const std::uint64_t digit : digits) {
        std::uint64_t q = partial / d1;
        std::uint64_t r = partial - q * d1;
        while (q >= kBase || q * d0 > ((r << 32) | digit)) {
            --q;
            r += d1;
            if (r >= kBase) break;
        }
        // Wraps modulo 2^64; the true difference is below the divisor.
        partial = (partial << 32) + digit - q * divisor;
        quotient = (quotient << 32) | q;
    }
    remainder = partial >> shift;
    return quotient;
}

}  // namespace uint128_parts

class UInt128 {
public:
    constexpr UInt128() = default;
    constexpr UInt128(std::uint64_t value) : low_(value) {}  // NOLINT: as the built-in converts

    explicit constexpr operator std::uint64_t() const { return low_; }

    friend constexpr bool operator==(UInt128 a, UInt128 b) = default;
    friend constexpr std::strong_ordering operator<=>(UInt128 a, UInt128 b) {
        return a.high_ != b.high_ ? a.high_ <=> b.high_ : a.low_ <=> b.low_;
    }

    friend constexpr UInt128 operator~(UInt128 a) { return Of(~a.high_, ~a.low_); }
    friend constexpr UInt128 operator|(UInt128 a, UInt128 b) {
        return Of(a.high_ | b.high_, a.low_ | b.low_);
    }
    friend constexpr UInt128 operator&(UInt128 a, UInt128 b) {
        return Of(a.high_ & b.high_, a.low_ & b.low_);
    }
    friend constexpr UInt128 operator+(UInt128 a, UInt128 b) {
        const std::uint64_t low = a.low_ + b.low_;
        return Of(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
    }
    friend constexpr UInt128 operator-(UInt128 a, UInt128 b) {
        return Of(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_);
    }
    friend constexpr UInt128 operator*(UInt128 a, UInt128 b) {
        UInt128 product;
        uint128_parts::MultiplyWords(a.low_, b.low_, product.high_, product.low_);
        product.high_ += a.high_ * b.low_ + a.low_ * b.high_;
        return product;
    }
    // Shifts by 0 to 127 bits, as the built-in type allows.
    friend constexpr UInt128 operator<<(UInt128 a, int bits) {
        if (bits == 0) return a;
        if (bits >= 64) return Of(a.low_ << (bits - 64), 0);
        return Of((a.high_ << bits) | (a.low_ >> (64 - bits)), a.low_ << bits);
    }
    friend constexpr UInt128 operator>>(UInt128 a, int bits) {
        if (bits == 0) return a;
        if (bits >= 64) return Of(0, a.high_ >> (bits - 64));
        return Of(a.high_ >> bits, (a.low_ >> bits) | (a.high_ << (64 - bits)));
    }
    // A 32-bit factor and addend: four 32 x 32 -> 64-bit products, not the ten of a full one.
    friend constexpr UInt128 MultiplyAdd(UInt128 value, std::uint32_t factor,
                                         std::uint32_t addend) {
        std::uint64_t carry = addend;
        std::uint64_t halves[2] = {value.low_, value.high_};
        for (std::uint64_t& half : halves) {
            const std::uint64_t low = (half & 0xFFFFFFFF) * factor + carry;
            const std::uint64_t high = (half >> 32) * factor + (low >> 32);
            half = (high << 32) | (low & 0xFFFFFFFF);
            carry = high >> 32;
        }
        return Of(halves[1], halves[0]);
    }
    friend constexpr UInt128 operator/(UInt128 a, UInt128 b);
    friend constexpr UInt128 operator%(UInt128 a, UInt128 b);

    constexpr UInt128& operator+=(UInt128 b) { return *this = *this + b; }
    constexpr UInt128& operator*=(UInt128 b) { return *this = *this * b; }
    constexpr UInt128& operator/=(UInt128 b) { return *this = *this / b; }
    constexpr UInt128& operator|=(UInt128 b) { return *this = *this | b; }
    constexpr UInt128& operator<<=(int bits) { return *this = *this << bits; }
    constexpr UInt128& operator>>=(int bits) { return *this = *this >> bits; }

private:
    static constexpr UInt128 Of(std::uint64_t high, std::uint64_t low) {
        UInt128 value(low);
        value.high_ = high;
        return value;
    }

    struct Division;
    static constexpr Division DivideWithRemainder(UInt128 a, UInt128 b);

    std::uint64_t low_ = 0;
    std::uint64_t high_ = 0;
};

struct UInt128::Division {
    UInt128 quotient;
    UInt128 remainder;
};

// b > 0.
constexpr UInt128::Division UInt128::DivideWithRemainder(UInt128 a, UInt128 b) {
    using uint128_parts::DivideWords;
    if (b.high_ == 0) {
        const std::uint64_t d = b.low_;
        if (a.high_ == 0) return {a.low_ / d, a.low_ % d};
        std::uint64_t remainder = 0;
        const std::uint64_t high = a.high_ / d;
        const std::uint64_t low = DivideWords(a.high_ % d, a.low_, d, remainder);
        return {Of(high, low), remainder};
    }
    // A quotient of at most 64 bits: one bit at a time, from the divisor aligned below a.
    if (a < b) return {0, a};
    const int shift = std::countl_zero(b.high_) - std::countl_zero(a.high_);
    UInt128 divisor = b << shift;
    std::uint64_t quotient = 0;
    for (int bit = shift; bit >= 0; --bit) {
        quotient <<= 1;
        if (a >= divisor) {
            a = a - divisor;
            quotient |= 1;
        }
        divisor = divisor >> 1;
    }
    return {quotient, a};
}

constexpr UInt128 operator/(UInt128 a, UInt128 b) {
    return UInt128::DivideWithRemainder(a, b).quotient;
}
constexpr UInt128 operator%(UInt128 a, UInt128 b) {
    return UInt128::DivideWithRemainder(a, b).remainder;
}

#endif

}  // namespace calc
