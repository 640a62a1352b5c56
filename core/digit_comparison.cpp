#include "core/digit_comparison.h"

#include <algorithm>
#include <cassert>

namespace calc {

namespace {

constexpr int kMinNormalExponent = 1 - ExtendedBits::kBias;     // -16382
constexpr int kSubnormalLsbExponent = kMinNormalExponent - 63;  // -16445

// A halfway point is (2m + 1) x 2^-j with 2m + 1 < 2^65 and j <= 16446, so its significant
// digits are those of (2m + 1) x 5^j: at most 65 log10 2 + 16446 log10 5 + 1, under 11,516.
constexpr std::int64_t kHalfwayDigitsBound =
    (65 * 30103 + std::int64_t{-kSubnormalLsbExponent + 1} * 69898) / 100000 + 1;
static_assert(kHalfwayDigitsBound < 11600);
// Digits beyond this many only matter as "something non-zero": a text cut there and given
// a last digit 1 lies on the same side of every halfway point and 80-bit value.
constexpr std::int64_t kSignificantDigitsKept = 12000;
static_assert(kSignificantDigitsKept > kHalfwayDigitsBound);

// 10^19 is the largest power of ten in 64 bits.
constexpr std::int64_t kChunkDigits = 19;
static_assert(UINT64_MAX / 10 < 10'000'000'000'000'000'000ULL);

// The text's value as an integer times a power of ten.
struct ExactDecimal {
    BigInteger digits;
    std::int64_t exponent;
};

ExactDecimal ReadExactly(const DecimalDigits& digits, std::int64_t first, std::int64_t last,
                         std::int64_t exponent) {
    bool truncated = false;
    if (last - first + 1 > kSignificantDigitsKept) {
        exponent += last - (first + kSignificantDigitsKept - 1);
        last = first + kSignificantDigitsKept - 1;
        truncated = true;  // the digits dropped hold a non-zero one: the last is never zero
    }
    ExactDecimal value{BigInteger(), exponent};
    value.digits.Reserve((last - first + 1) * 10 / 192 + 2);  // 64 bits hold 19.2 digits
    for (std::int64_t i = first; i <= last; i += kChunkDigits) {
        const std::int64_t end = std::min(last, i + kChunkDigits - 1);
        std::uint64_t scale = 1;
        for (std::int64_t j = i; j <= end; ++j) scale *= 10;
        value.digits.MultiplyAdd(scale, static_cast<std::uint64_t>(DigitsValue(digits, i, end)));
    }
    if (truncated) {
        value.digits.MultiplyAdd(10, 1);
        --value.exponent;
    }
    return value;
}

// The sign of value - multiple x 2^binary_exponent, as -1, 0 or 1.
int CompareWithBinary(BigInteger value_digits, std::int64_t decimal_exponent,
                      BigInteger multiple, std::int64_t binary_exponent) {
    // value = digits x 5^e x 2^e: the power of five goes to whichever side keeps it whole.
    if (decimal_exponent >= 0) {
        value_digits.MultiplyByPowerOfFive(decimal_exponent);
    } else {
        multiple.MultiplyByPowerOfFive(-decimal_exponent);
    }
    const std::int64_t shift = decimal_exponent - binary_exponent;
    if (shift >= 0) {
        value_digits.ShiftLeft(shift);
    } else {
        multiple.ShiftLeft(-shift);
    }
    return Compare(value_digits, multiple);
}

// 2m + 1, the halfway point above m in units of half a step.
BigInteger OddMultiple(std::uint64_t m) {
    BigInteger odd(m);
    odd.ShiftLeft(1);
    odd.MultiplyAdd(1, 1);
    return odd;
}

}  // namespace

bool RoundByDigitComparison(const DecimalDigits& digits, std::int64_t first, std::int64_t last,
                            std::int64_t exponent, GridPoint estimate, bool negative,
                            ExtendedBits& out) {
    assert(first <= last && digits[first] != '0' && digits[last] != '0');
    constexpr auto kMaxBiased = ExtendedBits::kMaxBiasedExponent;
    constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
    if (estimate.biased_exponent >= kMaxBiased) return false;
    assert(estimate.biased_exponent >= 0);
    assert(estimate.biased_exponent == 0 || (estimate.significand >> 63) != 0);

    const ExactDecimal value = ReadExactly(digits, first, last, exponent);
    const std::int64_t step_exponent =
        estimate.biased_exponent == 0 ? kSubnormalLsbExponent
                                      : estimate.biased_exponent - ExtendedBits::kBias - 63;
    std::uint64_t significand = estimate.significand;
    std::int64_t biased = estimate.biased_exponent;
    const auto above_largest = [&] {
        return CompareWithBinary(value.digits, value.exponent, BigInteger(kAllOnes),
                                 ExtendedBits::kMaxBiasedExponent - 1 - ExtendedBits::kBias - 63) > 0;
    };
    if (biased == kMaxBiased - 1 && significand == kAllOnes) {
        // Anything above the largest value is out of range, however near.
        if (above_largest()) return false;
    } else {
        const int sign = CompareWithBinary(value.digits, value.exponent, OddMultiple(significand),
                                           step_exponent - 1);
        if (sign > 0 || (sign == 0 && (significand & 1) != 0)) {
            if (++significand == 0) {
                significand = std::uint64_t{1} << 63;
                ++biased;
            } else if (biased == 0 && (significand >> 63) != 0) {
                biased = 1;  // the largest subnormal rounded up to the smallest normal
            }
            if (biased == kMaxBiased - 1 && significand == kAllOnes && above_largest()) {
                return false;
            }
        }
    }
    out = ExtendedBits{significand, static_cast<std::uint16_t>(biased), negative};
    return true;
}

}  // namespace calc
