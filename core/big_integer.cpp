#include "core/big_integer.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace calc {

BigInteger::BigInteger(std::uint64_t value) {
    if (value != 0) limbs_.push_back(value);
}

void BigInteger::Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

void BigInteger::MultiplyAdd(std::uint64_t factor, std::uint64_t addend) {
    std::uint64_t carry = addend;
    for (auto& limb : limbs_) {
        const UInt128 product = UInt128{limb} * factor + carry;
        limb = static_cast<std::uint64_t>(product);
        carry = static_cast<std::uint64_t>(product >> 64);
    }
    if (carry != 0) limbs_.push_back(carry);
    Trim();
}

namespace {

constexpr int kLargestStep = 27;  // 5^27 is the largest power of five in 64 bits

std::uint64_t SmallPowerOfFive(std::int64_t exponent) {
    std::uint64_t power = 1;
    for (; exponent > 0; --exponent) power *= 5;
    return power;
}

}  // namespace

void BigInteger::MultiplyByPowerOfFive(std::int64_t exponent) {
    const std::uint64_t step = SmallPowerOfFive(kLargestStep);
    for (; exponent >= kLargestStep; exponent -= kLargestStep) MultiplyAdd(step, 0);
    if (exponent > 0) MultiplyAdd(SmallPowerOfFive(exponent), 0);
}

// floor(floor(x / a) / b) is floor(x / (a * b)), so the steps lose nothing.
void BigInteger::DivideByPowerOfFive(std::int64_t exponent) {
    const std::uint64_t step = SmallPowerOfFive(kLargestStep);
    for (; exponent >= kLargestStep; exponent -= kLargestStep) DivideBy(step);
    if (exponent > 0) DivideBy(SmallPowerOfFive(exponent));
}

void BigInteger::ShiftLeft(std::int64_t bits) {
    if (IsZero() || bits <= 0) return;
    const auto whole = static_cast<std::size_t>(bits / 64);
    const int part = static_cast<int>(bits % 64);
    if (part != 0) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t next = limb >> (64 - part);
            limb = (limb << part) | carry;
            carry = next;
        }
        if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
}

void BigInteger::ShiftRightOne() {
    std::uint64_t carry = 0;
    for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
        const std::uint64_t next = *it << 63;
        *it = (*it >> 1) | carry;
        carry = next;
    }
    Trim();
}

void BigInteger::DivideBy(std::uint64_t divisor) {
    assert(divisor != 0);
    std::uint64_t remainder = 0;
    for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
        const UInt128 current = (UInt128{remainder} << 64) | *it;
        *it = static_cast<std::uint64_t>(current / divisor);
        remainder = static_cast<std::uint64_t>(current % divisor);
    }
    Trim();
}

void BigInteger::Subtract(const BigInteger& smaller) {
    assert(Compare(*this, smaller) >= 0);
    bool borrow = false;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        const std::uint64_t other = i < smaller.limbs_.size() ? smaller.limbs_[i] : 0;
        if (!borrow && i >= smaller.limbs_.size()) break;
        const std::uint64_t limb = limbs_[i];
        limbs_[i] = limb - other - (borrow ? 1 : 0);
        borrow = limb < other || (borrow && limb == other);
    }
    Trim();
}

std::int64_t BigInteger::BitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<std::int64_t>(limbs_.size() - 1) * 64 + std::bit_width(limbs_.back());
}

UInt128 BigInteger::Low128() const {
    UInt128 value = 0;
    for (std::size_t i = std::min<std::size_t>(limbs_.size(), 2); i-- > 0;) {
        value = (value << 64) | limbs_[i];
    }
    return value;
}

UInt128 BigInteger::Top128() const {
    const std::int64_t length = BitLength();
    if (length <= 128) return Low128();
    const auto skip = static_cast<std::size_t>((length - 128) / 64);
    const int part = static_cast<int>((length - 128) % 64);
    const auto limb = [&](std::size_t i) { return i < limbs_.size() ? limbs_[i] : 0; };
    const UInt128 low = (UInt128{limb(skip + 1)} << 64) | limb(skip);
    if (part == 0) return low;
    return (low >> part) | (UInt128{limb(skip + 2)} << (128 - part));
}

int Compare(const BigInteger& a, const BigInteger& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
}

Quotient FloorQuotient(BigInteger numerator, const BigInteger& denominator) {
    assert(!denominator.IsZero());
    if (numerator.FitsIn128() && denominator.FitsIn128()) {
        const UInt128 n = numerator.Low128();
        const UInt128 d = denominator.Low128();
        return {n / d, n % d != 0};
    }
    const std::int64_t shift = numerator.BitLength() - denominator.BitLength();
    if (shift < 0) return {0, !numerator.IsZero()};
    assert(shift < 127);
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
