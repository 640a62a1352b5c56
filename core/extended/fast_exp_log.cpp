#include "core/extended/fast_exp_log.h"

#include <array>
#include <span>

#include "core/extended/exp_log_tables.h"
#include "core/extended/fixed_point.h"

namespace calc {

namespace {

using fixed_point::High;
using fixed_point::Join;
using fixed_point::LeadingZeros;
using fixed_point::Low;
using fixed_point::MultiplyHigh;
using fixed_point::MultiplyWide;
using fixed_point::ShiftRightRounded;

constexpr std::uint64_t kIntegerBit = ExtendedBits::kIntegerBit;

constexpr UInt128 Negated(UInt128 x) { return UInt128(0) - x; }
constexpr bool IsNegative(UInt128 x) { return (x >> 127) != UInt128(0); }
constexpr UInt128 Word(const std::uint64_t (&words)[2]) { return Join(words[0], words[1]); }

// round(2^127 / divisor).
constexpr UInt128 Reciprocal(std::uint64_t divisor) {
    return ((UInt128(1) << 127) + divisor / 2) / divisor;
}

// Horner's scheme: sum c_n (s u)^n + above (s u)^N for the N coefficients given, s = -1
// when `negative`, u = units / 2^128, each c_n, `above` and the sum in units of 2^-127;
// every partial sum stays positive, as u < 2^-8 and the coefficients fall.
UInt128 Horner(UInt128 above, std::span<const UInt128> coefficients, UInt128 u, bool negative) {
    UInt128 sum = above;
    for (std::size_t n = coefficients.size(); n-- > 0;) {
        const UInt128 term = MultiplyHigh(sum, u);
        sum = negative ? coefficients[n] - term : coefficients[n] + term;
    }
    return sum;
}

// ---- e^x ----

// 1 / (n + 1)! for n = 0 ... 9: (e^r - 1) / r to 2^-120 for |r| < 2^-9.5.
constexpr std::array<UInt128, 10> kExpCoefficients = [] {
    std::array<UInt128, 10> c{};
    std::uint64_t factorial = 1;
    for (std::size_t n = 0; n < c.size(); ++n) {
        factorial *= n + 1;
        c[n] = Reciprocal(factorial);
    }
    return c;
}();

// Where the result is normal with room to spare: e^11356 < 2^16383.3, e^-11355 > 2^-16382.
// At |x| < 2^-64 the result is 1 or the value next to it, which MPFR settles.
constexpr std::uint64_t kExpHighestSignificand = std::uint64_t{11356} << 50;  // exponent 13
constexpr std::uint64_t kExpLowestSignificand = std::uint64_t{11355} << 50;
constexpr int kExpLeastExponent = -64;
constexpr std::uint64_t kExpError = 4;  // in units of 2^-127 of T e^r; proven bound 3.80

// ---- ln x ----

// 1 / (n + 1) for n = 0 ... 14: ln(1 + z) / z to 2^-130 for |z| < 2^-8.4. Terms from z^8 on
// weigh below 2^-67, so 64 bits carry them: round(2^64 / (n + 1)) for n = 8 ... 14.
constexpr std::array<UInt128, 8> kLnCoefficients = [] {
    std::array<UInt128, 8> c{};
    for (std::size_t n = 0; n < c.size(); ++n) c[n] = Reciprocal(n + 1);
    return c;
}();
constexpr std::array<std::uint64_t, 7> kLnTailCoefficients = [] {
    std::array<std::uint64_t, 7> c{};
    for (std::size_t n = 0; n < c.size(); ++n) {
        const std::uint64_t divisor = n + 9;
        c[n] = Low(((UInt128(1) << 64) + divisor / 2) / divisor);
    }
    return c;
}();

// Q(z) = sum (-z)^n / (n + 1), z = +-u / 2^128, in units of 2^-127: the tail in 64 bits,
// then the leading terms in 128.
UInt128 LnSeries(UInt128 u, bool negative) {
    const std::uint64_t u64 = High(u);
    std::uint64_t tail = kLnTailCoefficients.back();
    for (std::size_t n = kLnTailCoefficients.size() - 1; n-- > 0;) {
        const std::uint64_t term = High(MultiplyWide(tail, u64));
        tail = negative ? kLnTailCoefficients[n] - term : kLnTailCoefficients[n] + term;
    }
    return Horner(UInt128(tail) << 63, kLnCoefficients, u, negative);
}

// sqrt(2) x 2^63, rounded down: significands from here on are halved (the exponent raised),
// so that x near 1 always meets the table's entry r = 1.
constexpr std::uint64_t kSqrt2Significand = 0xB504F333F9DE6484u;
constexpr int kLnOneIndex = 256;
constexpr std::uint64_t kLnNearOneError = 4;  // in units of 2^-127 of |z| Q; bound 2.62
constexpr std::uint64_t kLnError = 4;         // in units of 2^-113 of the sum; bound 3.26
// The sum is at least ln(1 + 2^-9) in magnitude, 24 leading zeros at most; the guard keeps
// the scaled error within a word all the same.
constexpr int kLnMostLeadingZeros = 40;

// v, an approximation within `error` units whose bit 127 stands for 2^top_exponent, shifted
// so that its top bit is bit 127.
FixedPointApproximation Normalized(UInt128 v, int top_exponent, bool negative,
                                   std::uint64_t error) {
    const int zeros = LeadingZeros(v);
    return {v << zeros, top_exponent - zeros, negative, error << zeros};
}

}  // namespace

std::optional<FixedPointApproximation> ExpApproximation(const ExtendedBits& x) {
    const std::uint64_t m = x.significand;
    const int e = x.biased_exponent - ExtendedBits::kBias;
    if ((m & kIntegerBit) == 0 || x.biased_exponent == ExtendedBits::kMaxBiasedExponent) {
        return std::nullopt;
    }
    if (e < kExpLeastExponent || e > 13) return std::nullopt;
    if (e == 13 && m > (x.negative ? kExpLowestSignificand : kExpHighestSignificand)) {
        return std::nullopt;
    }
    // x = (k / 256) ln 2 + r with k the integer nearest x 256 / ln 2, |r| < 2^-9.5; from
    // 2^-10 down, k = 0.
    std::uint64_t k = 0;
    if (e >= -10) {
        k = Low(ShiftRightRounded(MultiplyWide(m, exp_log_tables::kExpIndexScale), 118 - e));
    }
    // |x| - k ln 2 / 256 in units of 2^-128, modulo 2^128: only the fraction bits of both
    // terms count, as the difference is far below 1.
    const std::uint64_t* step = exp_log_tables::kExpStep;
    const UInt128 multiple = (MultiplyWide(k, step[2]) >> 64) + MultiplyWide(k, step[1]) +
                             (UInt128(Low(MultiplyWide(k, step[0]))) << 64);
    UInt128 r = (UInt128(m) << (e + 65)) - multiple;
    bool r_negative = x.negative;
    if (IsNegative(r)) {
        r = Negated(r);
        r_negative = !r_negative;
    }
    const auto magnitude_k = static_cast<std::int64_t>(k);  // below 2^22
    const std::int64_t signed_k = x.negative ? -magnitude_k : magnitude_k;
    const auto j = static_cast<std::size_t>(signed_k & 255);
    const auto a = static_cast<int>(signed_k >> 8);  // floor(k / 256)
    // e^x = 2^a T e^r, T = 2^(j/256); e^r = 1 + r P(r), r P(r) in units of 2^-128.
    const UInt128 p =
        Horner(kExpCoefficients.back(),
               std::span(kExpCoefficients).first(kExpCoefficients.size() - 1), r, r_negative);
    const UInt128 rp = MultiplyHigh(p, r << 1);
    const UInt128 t = Word(exp_log_tables::kExp2Fraction[j]);
    const UInt128 correction = MultiplyHigh(t, rp);
    const UInt128 y = r_negative ? t - correction : t + correction;  // 2^-127 units
    return Normalized(y, a, false, kExpError);
}

std::optional<FixedPointApproximation> LnApproximation(const ExtendedBits& x) {
    const std::uint64_t m = x.significand;
    if (x.negative || x.biased_exponent == 0 ||
        x.biased_exponent == ExtendedBits::kMaxBiasedExponent || (m & kIntegerBit) == 0) {
        return std::nullopt;
    }
    const int e = x.biased_exponent - ExtendedBits::kBias;
    if (e == 0 && m == kIntegerBit) return std::nullopt;  // ln 1 = 0
    // x = 2^e' m' with m' in [sqrt(2)/2, sqrt(2)), m' = m / 2^(63 + folded); c = j / 256
    // the table's point nearest m', r = 1/c to 16 bits, z = m' r - 1 exact, |z| < 2^-8.4.
    // ln x = e' ln 2 - ln r + ln(1 + z), ln(1 + z) = z Q(z).
    const int folded = m >= kSqrt2Significand ? 1 : 0;
    const int e_folded = e + folded;
    const auto j = static_cast<int>(((m >> (54 + folded)) + 1) >> 1);
    const exp_log_tables::LnReciprocal& entry =
        exp_log_tables::kLnReciprocal[j - exp_log_tables::kLnFirstIndex];
    const UInt128 product = MultiplyWide(m, entry.reciprocal);  // m' r in units of 2^-(79+f)
    const UInt128 one = UInt128(1) << (79 + folded);
    const bool z_negative = product < one;
    const UInt128 z = (z_negative ? one - product : product - one) << (49 - folded);
    const UInt128 q = LnSeries(z, !z_negative);
    if (e_folded == 0 && j == kLnOneIndex) {
        // ln x = z Q(z) alone, to the relative precision of z's own exact bits.
        const int zeros = LeadingZeros(z);
        const UInt128 y = MultiplyHigh(z << zeros, q);  // |z| Q in units of 2^-(127+zeros)
        return Normalized(y, -zeros, z_negative, kLnNearOneError);
    }
    // The sum in units of 2^-113, two's complement: |ln x| < 2^14.
    const auto e_magnitude = static_cast<std::uint64_t>(e_folded < 0 ? -e_folded : e_folded);
    UInt128 sum = (MultiplyWide(e_magnitude, exp_log_tables::kLn2[0]) << 49) +
                  (MultiplyWide(e_magnitude, exp_log_tables::kLn2[1]) >> 15);
    if (e_folded < 0) sum = Negated(sum);
    const UInt128 table_log = Word(entry.log) >> 15;
    sum += entry.negative ? Negated(table_log) : table_log;
    const UInt128 series = MultiplyHigh(z, q) >> 14;
    sum += z_negative ? Negated(series) : series;
    const bool negative = IsNegative(sum);
    if (negative) sum = Negated(sum);
    if (LeadingZeros(sum) > kLnMostLeadingZeros) return std::nullopt;
    return Normalized(sum, 14, negative, kLnError);
}

std::optional<ExtendedBits> RoundedApproximation(const FixedPointApproximation& approximation) {
    const auto rounded =
        fixed_point::RoundIfDecided(approximation.significand, approximation.error);
    if (!rounded) return std::nullopt;
    const int exponent = approximation.exponent + (rounded->carried ? 1 : 0);
    return ExtendedBits{rounded->significand,
                        static_cast<std::uint16_t>(exponent + ExtendedBits::kBias),
                        approximation.negative};
}

std::optional<ExtendedBits> FastExp(const ExtendedBits& x) {
    const auto approximation = ExpApproximation(x);
    return approximation ? RoundedApproximation(*approximation) : std::nullopt;
}

std::optional<ExtendedBits> FastLn(const ExtendedBits& x) {
    const auto approximation = LnApproximation(x);
    return approximation ? RoundedApproximation(*approximation) : std::nullopt;
}

}  // namespace calc
