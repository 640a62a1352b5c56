#pragma once

#include <cstdint>
#include <vector>

#include "core/uint128.h"

namespace calc {

// Just enough unsigned arbitrary-precision arithmetic for exact decimal <-> binary
// conversion: the conversions only ever need a quotient of at most 128 bits.
class BigInteger {
public:
    BigInteger() = default;
    explicit BigInteger(std::uint64_t value);

    void Reserve(std::int64_t limbs) { limbs_.reserve(static_cast<std::size_t>(limbs)); }
    void MultiplyAdd(std::uint64_t factor, std::uint64_t addend);
    void MultiplyBy(const BigInteger& factor);
    void Add(const BigInteger& other);
    // exponent >= 0; from a cache of large powers built on the first call above 5^1023.
    void MultiplyByPowerOfFive(std::int64_t exponent);
    void ShiftLeft(std::int64_t bits);
    void ShiftRightOne();
    void DivideBy(std::uint64_t divisor);             // floor; divisor > 0
    void DivideByPowerOfFive(std::int64_t exponent);  // floor
    void Subtract(const BigInteger& smaller);         // requires *this >= smaller

    std::int64_t BitLength() const;
    bool IsZero() const { return limbs_.empty(); }
    bool FitsIn128() const { return limbs_.size() <= 2; }
    UInt128 Low128() const;
    // The leading 128 bits, cut off below (all of it when shorter).
    UInt128 Top128() const;

    friend int Compare(const BigInteger& a, const BigInteger& b);

private:
    void Trim();
    std::vector<std::uint64_t> limbs_;  // least significant first, no leading zero limbs
};

// floor(numerator / denominator) for a quotient below 2^127; denominator > 0.
UInt128 FloorQuotient(BigInteger numerator, const BigInteger& denominator);

}  // namespace calc
