#include "core/extended/fast_trigonometry.h"

#include <array>
#include <bit>

#include "core/extended/fixed_point.h"
#include "core/extended/reduction_constants.h"

namespace calc {

namespace trigonometry {

namespace {

using fixed_point::High;
using fixed_point::Join;
using fixed_point::LeadingZeros;
using fixed_point::Low;
using fixed_point::MultiplyHigh;
using fixed_point::MultiplyHighShort;

// The significand shifted up to its top bit; `exponent` is the one it has with the top bit
// already there (see Approximation).
constexpr Approximation Normalized(UInt128 significand, int exponent, bool negative) {
    const int shift = LeadingZeros(significand);
    return {significand << shift, exponent - shift, negative};
}

// The series run to z^15: for |r| <= pi/4 the first term left out is below 2^-128 (see the
// proof).
constexpr int kLastTerm = 15;

// 1/n! x 2^127 rounded down, n = 0 ... 2 kLastTerm + 1 (31! < 2^128).
constexpr std::array<UInt128, 2 * kLastTerm + 2> kInverseFactorials = [] {
    std::array<UInt128, 2 * kLastTerm + 2> inverse{};
    UInt128 factorial = 1;
    for (int n = 0; n < static_cast<int>(inverse.size()); ++n) {
        if (n > 1) factorial *= static_cast<std::uint64_t>(n);
        inverse[n] = (UInt128(1) << 127) / factorial;
    }
    return inverse;
}();
static_assert(kInverseFactorials[0] == UInt128(1) << 127);
static_assert(kInverseFactorials[2] == UInt128(1) << 126);

// sum of (-z)^k / (2k + first)! for k = 0 ... kLastTerm, in units of 2^-127, z in units of
// 2^-128 and below 0.62. Horner's scheme; every partial sum stays positive, as each
// coefficient exceeds z times the next partial sum.
constexpr UInt128 Series(UInt128 z, int first) {
    UInt128 sum = kInverseFactorials[first + 2 * kLastTerm];
    for (int k = kLastTerm - 1; k >= 0; --k) {
        sum = kInverseFactorials[first + 2 * k] - MultiplyHighShort(z, sum);
    }
    return sum;
}

// The domain: normal |x| in [2^kLowestExponent, 2^(kHighestExponent + 1)).
constexpr int kLowestExponent = -32;
constexpr int kHighestExponent = 62;

// m floor(2/pi x 2^320) for the 64-bit significand m, least significant word first.
using Product = std::array<std::uint64_t, 6>;
constexpr int kProductBits = 384;
constexpr int kTwoOverPiBits = 320;
// The reduced fraction must have this many bits above the product's error (2^64 units).
constexpr int kLeastFractionBits = 64 + 136;

constexpr std::uint64_t Word(const Product& p, int i) { return i < 6 ? p[i] : 0; }

// The 64 bits of p from bit `low` up.
constexpr std::uint64_t Bits64(const Product& p, int low) {
    const int word = low / 64;
    const int shift = low % 64;
    return shift == 0 ? Word(p, word) : Word(p, word) >> shift | Word(p, word + 1) << (64 - shift);
}

// Clears the bits from `bits` up.
constexpr void KeepLow(Product& p, int bits) {
    for (int word = 0; word < 6; ++word) {
        const int from = bits - 64 * word;  // the first bit of this word to clear
        if (from <= 0) {
            p[word] = 0;
        } else if (from < 64) {
            p[word] &= (std::uint64_t{1} << from) - 1;
        }
    }
}

constexpr void Negate(Product& p) {
    std::uint64_t borrow = 0;
    for (std::uint64_t& word : p) {
        const std::uint64_t negated = 0 - word - borrow;
        borrow = (word != 0 || borrow != 0) ? 1 : 0;
        word = negated;
    }
}

constexpr int BitLength(const Product& p) {
    for (int word = 5; word >= 0; --word) {
        if (p[word] != 0) return 64 * word + 64 - std::countl_zero(p[word]);
    }
    return 0;
}

// |x| = quadrant pi/2 + r, |r| <= pi/4 (the sign of r in `negative`), with r to 2^-125.
struct Reduced {
    Approximation r;
    unsigned quadrant;
};

// Payne and Hanek's reduction with every bit of 2/pi that an argument below 2^63 meets: the
// product's integer part gives the quadrant, its fraction f the reduced argument f pi/2.
std::optional<Reduced> Reduce(const ExtendedBits& x) {
    const int e = x.biased_exponent - ExtendedBits::kBias - 63;  // |x| = m 2^e
    Product p{};
    std::uint64_t carry = 0;
    for (int i = 0; i < 5; ++i) {
        const UInt128 product = UInt128(x.significand) * kTwoOverPi[4 - i] + carry;
        p[i] = Low(product);
        carry = High(product);
    }
    p[5] = carry;
    // |x| 2/pi = p 2^-point, less than 2^64 units of p below the truth.
    const int point = kTwoOverPiBits - e;
    unsigned quadrant = point < kProductBits ? static_cast<unsigned>(Bits64(p, point) & 3) : 0;
    KeepLow(p, point);
    const bool past_half = point <= kProductBits && (Bits64(p, point - 1) & 1) != 0;
    if (past_half) {  // f - 1 from the next quadrant
        Negate(p);
        KeepLow(p, point);
        ++quadrant;
    }
    const int length = BitLength(p);
    if (length < kLeastFractionBits) return std::nullopt;
    const UInt128 fraction = Join(Bits64(p, length - 64), Bits64(p, length - 128));
    const UInt128 half_pi = Join(kHalfPi[0], kHalfPi[1]);
    // f = fraction 2^(length - 128 - point) and pi/2 = half_pi 2^-127.
    return Reduced{Normalized(MultiplyHigh(fraction, half_pi), length - point, past_half),
                   quadrant & 3};
}

// r^2 in units of 2^-128.
constexpr UInt128 Square(const Approximation& r) {
    const int shift = -2 * r.exponent - 2;  // r < 1, so r.exponent <= -1
    return shift >= 128 ? UInt128(0) : MultiplyHigh(r.significand, r.significand) >> shift;
}

constexpr Approximation SineOfReduced(const Approximation& r) {
    const UInt128 series = Series(Square(r), 1);
    return Normalized(MultiplyHigh(r.significand, series), r.exponent + 1, r.negative);
}

constexpr Approximation CosineOfReduced(const Approximation& r) {
    return Normalized(Series(Square(r), 0), 0, false);
}

// sin(|x| + shift pi/2), negated if `negative`: by quadrant sin r, cos r, -sin r, -cos r.
// cos x is the sine one quadrant on.
constexpr Approximation SineOfQuadrant(const Reduced& reduced, unsigned shift, bool negative) {
    const unsigned quadrant = reduced.quadrant + shift;
    Approximation y = (quadrant & 1) != 0 ? CosineOfReduced(reduced.r) : SineOfReduced(reduced.r);
    y.negative ^= ((quadrant & 2) != 0) ^ negative;
    return y;
}

bool InDomain(const ExtendedBits& x) {
    const int exponent = x.biased_exponent - ExtendedBits::kBias;
    return exponent >= kLowestExponent && exponent <= kHighestExponent &&
           (x.significand & ExtendedBits::kIntegerBit) != 0;
}

}  // namespace

std::optional<Approximation> ApproximateSine(const ExtendedBits& x) {
    if (!InDomain(x)) return std::nullopt;
    const std::optional<Reduced> reduced = Reduce(x);
    if (!reduced) return std::nullopt;
    return SineOfQuadrant(*reduced, 0, x.negative);
}

std::optional<Approximation> ApproximateCosine(const ExtendedBits& x) {
    if (!InDomain(x)) return std::nullopt;
    const std::optional<Reduced> reduced = Reduce(x);
    if (!reduced) return std::nullopt;
    return SineOfQuadrant(*reduced, 1, false);
}

std::optional<ExtendedBits> RoundedIfDecided(const Approximation& y, std::uint64_t error_bound) {
    // Only the halfway point between two 80-bit values changes the nearest one.
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    const std::uint64_t rest = Low(y.significand);
    const std::uint64_t from_halfway = rest >= kHalf ? rest - kHalf : kHalf - rest;
    if (from_halfway <= error_bound) return std::nullopt;
    std::uint64_t significand = High(y.significand);
    int exponent = y.exponent;
    if (rest > kHalf && ++significand == 0) {  // carried into the next binade
        significand = ExtendedBits::kIntegerBit;
        ++exponent;
    }
    return ExtendedBits{significand, static_cast<std::uint16_t>(exponent + ExtendedBits::kBias),
                        y.negative};
}

}  // namespace trigonometry

namespace {

std::optional<ExtendedBits> Rounded(const std::optional<trigonometry::Approximation>& y) {
    if (!y) return std::nullopt;
    return trigonometry::RoundedIfDecided(*y, trigonometry::kErrorBound);
}

}  // namespace

std::optional<ExtendedBits> FastSine(const ExtendedBits& x) {
    return Rounded(trigonometry::ApproximateSine(x));
}

std::optional<ExtendedBits> FastCosine(const ExtendedBits& x) {
    return Rounded(trigonometry::ApproximateCosine(x));
}

FastSineAndCosine FastSinCos(const ExtendedBits& x) {
    using trigonometry::kErrorBound;
    using trigonometry::RoundedIfDecided;
    if (!trigonometry::InDomain(x)) return {};
    const std::optional<trigonometry::Reduced> reduced = trigonometry::Reduce(x);
    if (!reduced) return {};
    return {RoundedIfDecided(trigonometry::SineOfQuadrant(*reduced, 0, x.negative), kErrorBound),
            RoundedIfDecided(trigonometry::SineOfQuadrant(*reduced, 1, false), kErrorBound)};
}

}  // namespace calc
