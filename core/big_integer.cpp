#include "core/big_integer.h"

#include <algorithm>
#include <bit>

namespace calc {

BigInteger::BigInteger(std::uint64_t value) {
    while (value != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

void BigInteger::Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

void BigInteger::MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (auto& limb : limbs_) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
}

namespace {

constexpr std::uint32_t kFiveTo13 = 1220703125;  // the largest power of five in 32 bits

std::uint32_t SmallPowerOfFive(std::int64_t exponent) {
    std::uint32_t power = 1;
    for (; exponent > 0; --exponent) power *= 5;
    return power;
}

}  // namespace

void BigInteger::MultiplyByPowerOfFive(std::int64_t exponent) {
    for (; exponent >= 13; exponent -= 13) MultiplyAdd(kFiveTo13, 0);
    if (exponent > 0) MultiplyAdd(SmallPowerOfFive(exponent), 0);
}

// floor(floor(x / a) / b) is floor(x / (a * b)), so the steps lose nothing.
void BigInteger::DivideByPowerOfFive(std::int64_t exponent) {
    for (; exponent >= 13; exponent -= 13) DivideBy(kFiveTo13);
    if (exponent > 0) DivideBy(SmallPowerOfFive(exponent));
}

void BigInteger::ShiftLeft(std::int64_t bits) {
    if (IsZero() || bits <= 0) return;
    const auto whole = static_cast<std::size_t>(bits / 32);
    const int part = static_cast<int>(bits % 32);
    if (part != 0) {
        std::uint32_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint32_t next = limb >> (32 - part);
            limb = (limb << part) | carry;
            carry = next;
        }
        if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
}

void BigInteger::ShiftRightOne() {
    std::uint32_t carry = 0;
    for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
        const std::uint32_t next = *it << 31;
        *it = (*it >> 1) | carry;
        carry = next;
    }
    Trim();
}

void BigInteger::DivideBy(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
        const std::uint64_t current = (remainder << 32) | *it;
        *it = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    Trim();
}

void BigInteger::Subtract(const BigInteger& smaller) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        std::int64_t difference = std::int64_t{limbs_[i]} - borrow;
        if (i < smaller.limbs_.size()) difference -= smaller.limbs_[i];
        borrow = difference < 0 ? 1 : 0;
        limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
        if (borrow == 0 && i >= smaller.limbs_.size()) break;
    }
    Trim();
}

std::int64_t BigInteger::BitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<std::int64_t>(limbs_.size() - 1) * 32 + std::bit_width(limbs_.back());
}

UInt128 BigInteger::Low128() const {
    UInt128 value = 0;
    for (std::size_t i = std::min<std::size_t>(limbs_.size(), 4); i-- > 0;) {
        value = (value << 32) | limbs_[i];
    }
    return value;
}

UInt128 BigInteger::Top128() const {
    const std::int64_t length = BitLength();
    if (length <= 128) return Low128();
    UInt128 value = 0;
    for (std::int64_t bit = length - 1; bit >= length - 128; --bit) {
        const auto limb = limbs_[static_cast<std::size_t>(bit / 32)];
        value = (value << 1) | ((limb >> (bit % 32)) & 1);
    }
    return value;
}

int Compare(const BigInteger& a, const BigInteger& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
}

Quotient Divide(BigInteger numerator, const BigInteger& denominator) {
    if (numerator.FitsIn128() && denominator.FitsIn128()) {
        const UInt128 n = numerator.Low128();
        const UInt128 d = denominator.Low128();
        return {n / d, n % d != 0};
    }
    const std::int64_t shift = numerator.BitLength() - denominator.BitLength();
    if (shift < 0) return {0, !numerator.IsZero()};
    BigInteger divisor = denominator;
    divisor.ShiftLeft(shift);
    UInt128 quotient = 0;
    for (std::int64_t bit = shift; bit >= 0; --bit) {
        quotient <<= 1;
        if (Compare(numerator, divisor) >= 0) {
            numerator.Subtract(divisor);
            quotient |= 1;
        }
        divisor.ShiftRightOne();
    }
    return {quotient, !numerator.IsZero()};
}

}  // namespace calc
