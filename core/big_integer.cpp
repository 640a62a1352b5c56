#include "core/big_integer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>

namespace calc {

BigInteger::BigInteger(std::uint64_t value) {
    constexpr int kShift = kLimbBits % 64;  // 0 for 64-bit limbs, whose one limb is all of it
    for (; value != 0; value = kShift == 0 ? 0 : value >> kShift) {
        limbs_.push_back(static_cast<Limb>(value));
    }
}

void BigInteger::Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

void BigInteger::MultiplyAddLimb(Limb factor, Limb addend) {
    Limb carry = addend;
    for (auto& limb : limbs_) {
        const DoubleLimb product = DoubleLimb{limb} * factor + carry;
        limb = static_cast<Limb>(product);
        carry = static_cast<Limb>(product >> kLimbBits);
    }
    if (carry != 0) limbs_.push_back(carry);
    Trim();
}

void BigInteger::MultiplyAdd(std::uint64_t factor, std::uint64_t addend) {
    constexpr std::uint64_t kLimbMax = static_cast<Limb>(-1);
    if (factor <= kLimbMax && addend <= kLimbMax) {
        MultiplyAddLimb(static_cast<Limb>(factor), static_cast<Limb>(addend));
        return;
    }
    MultiplyBy(BigInteger(factor));
    Add(BigInteger(addend));
}

namespace {

using Limbs = std::vector<Limb>;

// r[0..) += a[0..n), carrying as far as needed; r holds the sum.
void AddInto(Limb* r, const Limb* a, std::size_t n) {
    Limb carry = 0;
    std::size_t i = 0;
    for (; i < n; ++i) {
        const DoubleLimb sum = DoubleLimb{r[i]} + a[i] + carry;
        r[i] = static_cast<Limb>(sum);
        carry = static_cast<Limb>(sum >> kLimbBits);
    }
    for (; carry != 0; ++i) carry = ++r[i] == 0 ? 1 : 0;
}

// r[0..) -= a[0..n); r stays non-negative.
void SubtractFrom(Limb* r, const Limb* a, std::size_t n) {
    bool borrow = false;
    std::size_t i = 0;
    for (; i < n; ++i) {
        const Limb limb = r[i];
        r[i] = limb - a[i] - (borrow ? 1 : 0);
        borrow = limb < a[i] || (borrow && limb == a[i]);
    }
    for (; borrow; ++i) borrow = r[i]-- == 0;
}

// With 64-bit limbs, column by column (Comba): each product goes into a three-limb sum held in
// registers, and each limb of r is written once, where a row at a time reads and writes r for
// every product. With 32-bit limbs a row at a time: under qemu-i386, the one i386 there is to
// measure on, the columns' 64-bit sums made halfway parsing 1.2x to 2x slower.
void SchoolbookProduct(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* r) {
    if constexpr (kLimbBits == 64) {
        DoubleLimb sum = 0;
        Limb sum_top = 0;
        for (std::size_t k = 0; k + 1 < na + nb; ++k) {
            const std::size_t first = k < nb ? 0 : k - nb + 1;
            const std::size_t last = std::min(k, na - 1);
            for (std::size_t i = first; i <= last; ++i) {
                const DoubleLimb product = DoubleLimb{a[i]} * b[k - i];
                sum += product;
                sum_top += sum < product ? 1 : 0;
            }
            r[k] = static_cast<Limb>(sum);
            sum = (sum >> kLimbBits) | (DoubleLimb{sum_top} << kLimbBits);
            sum_top = 0;
        }
        r[na + nb - 1] = static_cast<Limb>(sum);
    } else {
        std::fill(r, r + na + nb, 0);
        for (std::size_t i = 0; i < na; ++i) {
            Limb carry = 0;
            for (std::size_t j = 0; j < nb; ++j) {
                const DoubleLimb sum = DoubleLimb{a[i]} * b[j] + r[i + j] + carry;
                r[i + j] = static_cast<Limb>(sum);
                carry = static_cast<Limb>(sum >> kLimbBits);
            }
            r[i + nb] = carry;
        }
    }
}

// Below this many limbs in the shorter factor the schoolbook product is the faster.
constexpr std::size_t kKaratsubaLimbs = 3072 / kLimbBits;

// r[0..na+nb) = a x b; Karatsuba's three half products where both are long, which is what
// makes the digits of a 12,000-digit text and the large powers of five affordable.
void Product(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* r) {
    if (na < nb) {
        std::swap(a, b);
        std::swap(na, nb);
    }
    if (nb < kKaratsubaLimbs) {
        SchoolbookProduct(a, na, b, nb, r);
        return;
    }
    const std::size_t h = (na + 1) / 2;
    if (nb <= h) {  // lopsided: a in pieces as long as b
        std::fill(r, r + na + nb, 0);
        Limbs piece(2 * nb);
        for (std::size_t i = 0; i < na; i += nb) {
            const std::size_t n = std::min(nb, na - i);
            Product(a + i, n, b, nb, piece.data());
            AddInto(r + i, piece.data(), n + nb);
        }
        return;
    }
    // a = a1 B^h + a0, b = b1 B^h + b0: a b = z2 B^2h + z1 B^h + z0 with
    // z1 = (a0 + a1)(b0 + b1) - z0 - z2.
    const std::size_t na1 = na - h;
    const std::size_t nb1 = nb - h;
    std::fill(r, r + na + nb, 0);
    Limbs z0(2 * h);
    Limbs z2(na1 + nb1);
    Product(a, h, b, h, z0.data());
    Product(a + h, na1, b + h, nb1, z2.data());
    Limbs sa(a, a + h);
    sa.push_back(0);
    AddInto(sa.data(), a + h, na1);
    Limbs sb(b, b + h);
    sb.push_back(0);
    AddInto(sb.data(), b + h, nb1);
    Limbs z1(2 * h + 2);
    Product(sa.data(), h + 1, sb.data(), h + 1, z1.data());
    SubtractFrom(z1.data(), z0.data(), z0.size());
    SubtractFrom(z1.data(), z2.data(), z2.size());
    std::size_t n1 = z1.size();
    while (n1 > 0 && z1[n1 - 1] == 0) --n1;  // what is left fits below the top of r
    std::copy(z0.begin(), z0.end(), r);
    std::copy(z2.begin(), z2.end(), r + 2 * h);
    AddInto(r + h, z1.data(), n1);
}

}  // namespace

void BigInteger::Add(const BigInteger& other) {
    if (limbs_.size() <= other.limbs_.size()) limbs_.resize(other.limbs_.size() + 1, 0);
    limbs_.push_back(0);
    AddInto(limbs_.data(), other.limbs_.data(), other.limbs_.size());
    Trim();
}

void BigInteger::MultiplyBy(const BigInteger& factor) {
    if (IsZero() || factor.IsZero()) {
        limbs_.clear();
        return;
    }
    Limbs product(limbs_.size() + factor.limbs_.size() + 1, 0);  // + 1: room for the carries
    Product(limbs_.data(), limbs_.size(), factor.limbs_.data(), factor.limbs_.size(),
            product.data());
    limbs_ = std::move(product);
    Trim();
}

namespace {

// The largest power of five in a limb: 5^27 in 64 bits, 5^13 in 32.
constexpr int kLargestStep = kLimbBits == 64 ? 27 : 13;

constexpr std::array<Limb, kLargestStep + 1> kSmallPowersOfFive = [] {
    std::array<Limb, kLargestStep + 1> powers{};
    powers[0] = 1;
    for (int i = 1; i <= kLargestStep; ++i) powers[i] = powers[i - 1] * 5;
    return powers;
}();
static_assert(kSmallPowersOfFive[kLargestStep] > static_cast<Limb>(-1) / 5);

// 5^(1024 j) for j = 1 .. 17, up to 5^17408, beyond the 5^16955 a conversion can need
// (a 12,000-digit text led by 10^-4955): about 45 kilobytes, so that a large power costs one
// product with a cached one and at most 38 small steps instead of up to 628 of them.
constexpr std::int64_t kCachedStep = 1024;
constexpr std::int64_t kCachedPowers = 17;

const std::vector<BigInteger>& CachedPowersOfFive() {
    static const std::vector<BigInteger> powers = [] {
        std::vector<BigInteger> cache;
        BigInteger power(1);
        for (std::int64_t j = 1; j <= kCachedPowers; ++j) {
            for (std::int64_t e = kCachedStep; e > 0; e -= kLargestStep) {
                power.MultiplyAddLimb(kSmallPowersOfFive[std::min<std::int64_t>(e, kLargestStep)],
                                      0);
            }
            cache.push_back(power);
        }
        return cache;
    }();
    return powers;
}

}  // namespace

void BigInteger::MultiplyByPowerOfFive(std::int64_t exponent) {
    assert(exponent >= 0);
    if (exponent >= kCachedStep && !IsZero()) {
        const std::int64_t j = std::min(exponent / kCachedStep, kCachedPowers);
        MultiplyBy(CachedPowersOfFive()[static_cast<std::size_t>(j - 1)]);
        exponent -= j * kCachedStep;
    }
    for (; exponent >= kLargestStep; exponent -= kLargestStep) {
        MultiplyAddLimb(kSmallPowersOfFive[kLargestStep], 0);
    }
    if (exponent > 0) MultiplyAddLimb(kSmallPowersOfFive[static_cast<std::size_t>(exponent)], 0);
}

// floor(floor(x / a) / b) is floor(x / (a * b)), so the steps lose nothing.
void BigInteger::DivideByPowerOfFive(std::int64_t exponent) {
    assert(exponent >= 0);
    for (; exponent >= kLargestStep; exponent -= kLargestStep) {
        DivideBy(kSmallPowersOfFive[kLargestStep]);
    }
    if (exponent > 0) DivideBy(kSmallPowersOfFive[static_cast<std::size_t>(exponent)]);
}

void BigInteger::ShiftLeft(std::int64_t bits) {
    if (IsZero() || bits <= 0) return;
    const auto whole = static_cast<std::size_t>(bits / kLimbBits);
    const int part = static_cast<int>(bits % kLimbBits);
    if (part != 0) {
        Limb carry = 0;
        for (auto& limb : limbs_) {
            const Limb next = limb >> (kLimbBits - part);
            limb = (limb << part) | carry;
            carry = next;
        }
        if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
}

void BigInteger::ShiftRightOne() {
    Limb carry = 0;
    for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
        const Limb next = *it << (kLimbBits - 1);
        *it = (*it >> 1) | carry;
        carry = next;
    }
    Trim();
}

void BigInteger::DivideBy(Limb divisor) {
    assert(divisor != 0);
    Limb remainder = 0;
    for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
        const DoubleLimb current = (DoubleLimb{remainder} << kLimbBits) | *it;
        *it = static_cast<Limb>(current / divisor);
        remainder = static_cast<Limb>(current % divisor);
    }
    Trim();
}

void BigInteger::Subtract(const BigInteger& smaller) {
    assert(Compare(*this, smaller) >= 0);
    bool borrow = false;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        const Limb other = i < smaller.limbs_.size() ? smaller.limbs_[i] : 0;
        if (!borrow && i >= smaller.limbs_.size()) break;
        const Limb limb = limbs_[i];
        limbs_[i] = limb - other - (borrow ? 1 : 0);
        borrow = limb < other || (borrow && limb == other);
    }
    Trim();
}

std::int64_t BigInteger::BitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<std::int64_t>(limbs_.size() - 1) * kLimbBits +
           static_cast<std::int64_t>(std::bit_width(limbs_.back()));
}

namespace {

constexpr std::size_t kLimbsIn128 = 128 / kLimbBits;

// limbs[from, from + kLimbsIn128) as one number, zeros past the end.
UInt128 Gather128(const Limbs& limbs, std::size_t from) {
    UInt128 value = 0;
    for (std::size_t i = from + kLimbsIn128; i-- > from;) {
        value = (value << kLimbBits) | (i < limbs.size() ? limbs[i] : 0);
    }
    return value;
}

}  // namespace

UInt128 BigInteger::Low128() const { return Gather128(limbs_, 0); }

UInt128 BigInteger::Top128() const {
    const std::int64_t length = BitLength();
    if (length <= 128) return Low128();
    const auto skip = static_cast<std::size_t>((length - 128) / kLimbBits);
    const int part = static_cast<int>((length - 128) % kLimbBits);
    const UInt128 low = Gather128(limbs_, skip);
    if (part == 0) return low;
    const Limb next = skip + kLimbsIn128 < limbs_.size() ? limbs_[skip + kLimbsIn128] : 0;
    return (low >> part) | (UInt128{next} << (128 - part));
}

int Compare(const BigInteger& a, const BigInteger& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
}

UInt128 FloorQuotient(BigInteger numerator, const BigInteger& denominator) {
    assert(!denominator.IsZero());
    if (numerator.FitsIn128() && denominator.FitsIn128()) {
        return numerator.Low128() / denominator.Low128();
    }
    const std::int64_t shift = numerator.BitLength() - denominator.BitLength();
    if (shift < 0) return 0;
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
    return quotient;
}

}  // namespace calc
