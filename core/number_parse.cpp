// ParseNumber: the syntax, then the tabled 128-bit products, then, for the few texts they
// cannot decide, an exact comparison with the halfway point between two 80-bit values.

#include <algorithm>
#include <cassert>

#include "core/decimal_syntax.h"
#include "core/digit_comparison.h"
#include "core/extended/extended_bits.h"
#include "core/faults.h"
#include "core/number_text.h"
#include "core/power_of_five.h"

namespace calc {

namespace {

// The product of w and the tabled power, normalised, with the exponent of its leading bit.
struct ScaledProduct {
    UInt128 top;  // leading bit set
    UInt128 low;
    std::int64_t biased_exponent;  // of the top bit, in the 80-bit bias
};

// The 256-bit product of w << shift and the power, normalised.
ScaledProduct Normalised(Product256 product, int shift, std::int64_t q, const PowerOfFive& power) {
    auto [top, low] = product;
    std::int64_t leading = 255;  // the product's leading bit
    if ((top >> 127) == 0) {
        top = (top << 1) | (low >> 127);
        low <<= 1;
        leading = 254;
    }
    return {top, low, leading + power.exponent + q - shift + ExtendedBits::kBias};
}

ScaledProduct Scale(UInt128 w, std::int64_t q, const PowerOfFive& power) {
    assert(w != 0);
    const int shift = 128 - BitWidth(w);
    return Normalised(MultiplyWide(w << shift, power.mantissa), shift, q, power);
}

// FastToExtended with the tabled power at hand.
bool RoundScaled(const ScaledProduct& product, const PowerOfFive& power, bool negative,
                 ExtendedBits& out) {
    const auto [top, low, biased_exponent] = product;
    auto significand = static_cast<std::uint64_t>(top >> 64);
    const auto rest = static_cast<std::uint64_t>(top);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    // A rounded-up mantissa puts the product less than 2 x error units of `rest` above the
    // true one: harmless except where that could cross the halfway point.
    if (power.error != 0 && rest >= kHalf &&
        rest - kHalf <= 2 * static_cast<std::uint64_t>(power.error)) {
        return false;
    }
    const bool guard = rest >= kHalf;
    const bool sticky = (rest & (kHalf - 1)) != 0 || low != 0;
    std::int64_t biased = biased_exponent;
    if (biased < 1) return false;  // the subnormals' coarser grid
    if (guard && (sticky || (significand & 1) != 0)) {
        if (++significand == 0) {
            significand = kHalf;
            ++biased;
        }
    }
    if (biased >= ExtendedBits::kMaxBiasedExponent ||
        (biased == ExtendedBits::kMaxBiasedExponent - 1 && significand == ~std::uint64_t{0})) {
        return false;
    }
    out = ExtendedBits{significand, static_cast<std::uint16_t>(biased), negative};
    return true;
}

// w x 10^q rounded to the 80-bit format, ties to even, when the tabled power decides it.
// Declines the subnormal range and results of the largest value or beyond, whose edges the
// exact path knows.
bool FastToExtended(UInt128 w, std::int64_t q, bool negative, ExtendedBits& out) {
    PowerOfFive power;
    return w != 0 && TabledPowerOfFive(q, power) &&
           RoundScaled(Scale(w, q, power), power, negative, out);
}

// floor(x y / 2^128), or up to 4 less: the products wholly below the top half's lowest limb
// are left out, 6 of 16 with 32-bit limbs (under 4 x 2^128 in all), 1 of 4 with 64-bit ones
// (under 2^128). A row at a time, which 32-bit machines do best.
UInt128 MultiplyTop(UInt128 x, UInt128 y) {
    constexpr int n = 128 / kLimbBits;
    Limb a[n];
    Limb b[n];
    Limb r[2 * n] = {};
    for (int i = 0; i < n; ++i) {
        a[i] = static_cast<Limb>(static_cast<std::uint64_t>(x >> (kLimbBits * i)));
        b[i] = static_cast<Limb>(static_cast<std::uint64_t>(y >> (kLimbBits * i)));
    }
    for (int i = 0; i < n; ++i) {
        Limb carry = 0;
        for (int j = n - 1 - i; j < n; ++j) {
            const DoubleLimb sum = DoubleLimb{a[i]} * b[j] + r[i + j] + carry;
            r[i + j] = static_cast<Limb>(sum);
            carry = static_cast<Limb>(sum >> kLimbBits);
        }
        r[i + n] = carry;
    }
    UInt128 top = 0;
    for (int i = 2 * n - 1; i >= n; --i) top = (top << kLimbBits) | r[i];
    return top;
}

// The value lies strictly between w x 10^q and (w + 1) x 10^q: when both ends round alike,
// so does everything between them, and one short product tells. In units of the normalised
// product's last bit:
// - MultiplyTop is up to 4 below the top 128 bits, and normalising shifts a zero in for the
//   bit below: up to 9 below the lower end;
// - the upper end's product is the lower one's plus the power shifted by `shift`, which adds
//   at most 2^shift to the top 128 bits, 2^(shift + 1) + 1 once normalised.
// So the whole interval lies within [rest, rest + reach] of the computed rest. When that
// stays below the halfway point, all of it rounds down to one significand; when the computed
// rest is above it, all of it rounds up to one value (part of it perhaps from the next
// significand, rounded down), and RoundScaled allows for the rounded-up power as ever.
bool FastToExtendedBetween(UInt128 w, std::int64_t q, bool negative, ExtendedBits& out) {
    PowerOfFive power;
    if (w == 0 || !TabledPowerOfFive(q, power)) return false;
    const int shift = 128 - BitWidth(w);
    if (shift > 32) return false;  // w has 38 digits here; no reach to bound beyond that
    const ScaledProduct lower =
        Normalised({MultiplyTop(w << shift, power.mantissa), 0}, shift, q, power);
    const auto rest = static_cast<std::uint64_t>(lower.top);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    const std::uint64_t reach = (std::uint64_t{2} << shift) + 1 + 9;
    if (rest <= kHalf && kHalf - rest <= reach) return false;
    return RoundScaled(lower, power, negative, out);
}

// The floor of w x 10^q on the 80-bit grid, or one step from it, for a value within a
// relative 2^-121 of w x 10^q (the first 38 digits of a text and their exponent, the
// rounded-up power and the product included). That is under 2^-57 of a step, 2^7 units of the
// 64 bits below the significand: far from this point, the value is above it for sure.
GridPoint EstimateFloor(UInt128 w, std::int64_t q) {
    constexpr std::uint64_t kSureDistance = std::uint64_t{1} << 20;
    const ScaledProduct product = Scale(w, q, TabledPower(q));
    auto significand = static_cast<std::uint64_t>(product.top >> 64);
    const auto below = static_cast<std::uint64_t>(product.top);
    std::int64_t biased = product.biased_exponent;
    if (biased < 1) {  // onto the subnormals' grid, whose step is that of biased exponent 1
        const std::int64_t drop = 1 - biased;
        significand = drop >= 64 ? 0 : significand >> drop;
        return {significand, 0, false};
    }
    return {significand, biased, below > kSureDistance};
}

// A leading digit of 10^4933 or more is above the largest value, about 1.19 x 10^4932
// (2^16384 < 10^4933, as 16384 log10 2 < 4932.08).
constexpr std::int64_t kLargestLeadingExponent = 4932;
static_assert((kLargestLeadingExponent + 1) * 100000 > std::int64_t{16384} * 30103);
// A leading digit below 10^-4955 makes a value below 2^-16446 = 10^-4950.72.., half the
// smallest subnormal, so zero for sure; the bound has four orders to spare.
constexpr std::int64_t kSmallestLeadingExponent = -4955;
static_assert(-kSmallestLeadingExponent * 1000000 > std::int64_t{16446} * 301030);

// Up to 38 digits make a 128-bit integer (10^38 < 2^128 < 10^39); longer texts are those
// and a non-zero tail, which leaves the tail far below the last bit in nearly every case.
constexpr std::int64_t kFastDigits = 38;
// Every power the fast paths ask for is in the tables.
static_assert(kSmallestLeadingExponent - (kFastDigits - 1) >= -kPowerOfFiveLimit &&
              kLargestLeadingExponent <= kPowerOfFiveLimit);

bool ToExtended(const ScannedNumber& number, ExtendedBits& out) {
    const DecimalDigits& digits = number.digits;
    const std::int64_t count = digits.size();
    std::int64_t first = 0;
    while (first < count && digits[first] == '0') ++first;
    if (first == count) {
        out = ExtendedBits{0, 0, number.negative};
        return true;
    }
    std::int64_t last = count - 1;
    while (digits[last] == '0') --last;

    const auto integer_length = static_cast<std::int64_t>(digits.integer.size());
    // The decimal exponents of digits[first] and of digits[i].
    const std::int64_t leading_exponent = integer_length - 1 - first + number.exponent;
    const auto exponent_of = [&](std::int64_t i) {
        return integer_length - 1 - i + number.exponent;
    };
    if (leading_exponent > kLargestLeadingExponent) return false;
    if (leading_exponent < kSmallestLeadingExponent) {
        out = ExtendedBits{0, 0, number.negative};
        return true;
    }

    const std::int64_t cut = std::min(last, first + kFastDigits - 1);
    const UInt128 leading_digits = DigitsValue(digits, first, cut);
    if (cut == last
            ? FastToExtended(leading_digits, exponent_of(cut), number.negative, out)
            : FastToExtendedBetween(leading_digits, exponent_of(cut), number.negative, out)) {
        return true;
    }
    return RoundByDigitComparison(digits, first, last, exponent_of(last),
                                  EstimateFloor(leading_digits, exponent_of(cut)), number.negative,
                                  out);
}

}  // namespace

Extended ParseNumber(std::string_view text, char mark) {
    ScannedNumber number;
    ExtendedBits bits{};
    if (!ScanNumber(text, mark, number) || !ToExtended(number, bits)) {
        throw ConversionError(text);
    }
    return FromBits(bits);
}

}  // namespace calc
