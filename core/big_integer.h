#pragma once

#include <cstdint>
#include <vector>

#include "core/uint128.h"

namespace calc {

// The big integers' digit: a machine word whose double width is native, so that a limb
// product is one multiplication: 64 bits where the compiler has a 128-bit integer, 32 bits
// (with 64-bit products) on 32-bit machines or with CALC87_PORTABLE_UINT128.
#if defined(__SIZEOF_INT128__) && !defined(CALC87_PORTABLE_UINT128)
using Limb = std::uint64_t;
using DoubleLimb = UInt128;
#else
using Limb = std::uint32_t;
using DoubleLimb = std::uint64_t;
#endif
inline constexpr int kLimbBits = sizeof(Limb) * 8;

// Just enough unsigned arbitrary-precision arithmetic for exact decimal <-> binary
// conversion: the conversions only ever need a quotient of at most 128 bits.
class BigInteger {
public:
    BigInteger() = default;
    explicit BigInteger(std::uint64_t value);

    void Reserve(std::int64_t limbs) { limbs_.reserve(static_cast<std::size_t>(limbs)); }
    void MultiplyAdd(std::uint64_t factor, std::uint64_t addend);
    // The same for factors and addends of one limb: the conversions' inner steps.
    void MultiplyAddLimb(Limb factor, Limb addend);
    void MultiplyBy(const BigInteger& factor);
    void Add(const BigInteger& other);
    // exponent >= 0; from a cache of large powers built on the first call above 5^1023.
    void MultiplyByPowerOfFive(std::int64_t exponent);
    void ShiftLeft(std::int64_t bits);
    void ShiftRightOne();
    void DivideBy(Limb divisor);                      // floor; divisor > 0
    void DivideByPowerOfFive(std::int64_t exponent);  // floor
    void Subtract(const BigInteger& smaller);         // requires *this >= smaller

    std::int64_t BitLength() const;
    bool IsZero() const { return limbs_.empty(); }
    bool FitsIn128() const { return limbs_.size() <= 128 / kLimbBits; }
    UInt128 Low128() const;
    // The leading 128 bits, cut off below (all of it when shorter).
    UInt128 Top128() const;

    friend int Compare(const BigInteger& a, const BigInteger& b);

private:
    void Trim();
    std::vector<Limb> limbs_;  // least significant first, no leading zero limbs
};

// floor(numerator / denominator) for a quotient below 2^127; denominator > 0.
UInt128 FloorQuotient(BigInteger numerator, const BigInteger& denominator);

}  // namespace calc
