// ParseNumber: the syntax, then the tabled 128-bit products, then, for the few texts they
// cannot decide, an exact comparison with the halfway point between two 80-bit values.

#include <algorithm>

#include "core/decimal_syntax.h"
#include "core/decimal_to_extended.h"
#include "core/digit_comparison.h"
#include "core/extended_bits.h"
#include "core/faults.h"
#include "core/number_text.h"
#include "core/power_of_five.h"

namespace calc {

namespace {

// A leading digit of 10^4933 or more is above the largest value, about 1.19 x 10^4932
// (2^16384 < 10^4933, as 16384 log10 2 < 4932.08).
constexpr std::int64_t kLargestLeadingExponent = 4932;
static_assert((kLargestLeadingExponent + 1) * 100000 > 16384 * 30103);
// One below 10^-4951 is below 2^-16446, half the smallest subnormal, so it is zero for
// sure (16446 log10 2 > 4950.7); the bound has three orders to spare.
constexpr std::int64_t kSmallestLeadingExponent = -4955;
static_assert(-(kSmallestLeadingExponent + 1) * 1000000 > std::int64_t{16446} * 301030);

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
    if (cut == last ? FastToExtended(leading_digits, exponent_of(cut), number.negative, out)
                    : FastToExtendedBetween(leading_digits, exponent_of(cut), number.negative,
                                            out)) {
        return true;
    }
    return RoundByDigitComparison(digits, first, last, exponent_of(last),
                                  EstimateFloor(leading_digits, exponent_of(cut)),
                                  number.negative, out);
}

}  // namespace

long double ParseNumber(std::string_view text) {
    ScannedNumber number;
    ExtendedBits bits{};
    if (!ScanNumber(text, DecimalMark(), number) || !ToExtended(number, bits)) {
        throw ConversionError(text);
    }
    return bits.Value();
}

}  // namespace calc
