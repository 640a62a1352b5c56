#include "core/digit_comparison.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "core/subnormal_halfway.h"

namespace calc {

namespace {

constexpr int kMinNormalExponent = 1 - ExtendedBits::kBias;     // -16382
constexpr int kSubnormalLsbExponent = kMinNormalExponent - 63;  // -16445

// A halfway point is (2m + 1) x 2^-j with 2m + 1 < 2^65 and j <= 16446, so its significant
// digits are those of (2m + 1) x 5^j: at most 65 log10 2 + 16446 log10 5 + 1, under 11,516.
constexpr std::int64_t kHalfwayDigitsBound =
    (std::int64_t{65} * 30103 + std::int64_t{-kSubnormalLsbExponent + 1} * 69898) / 100000 + 1;
static_assert(kHalfwayDigitsBound < 11600);
// Digits beyond this many only matter as "something non-zero": a text cut there and given
// a last digit 1 lies on the same side of every halfway point and 80-bit value.
constexpr std::int64_t kSignificantDigitsKept = 12000;
static_assert(kSignificantDigitsKept > kHalfwayDigitsBound);

// The digits one limb takes at a time: 10^19 is the largest power of ten in 64 bits, 10^9
// in 32.
constexpr std::int64_t kChunkDigits = kLimbBits == 64 ? 19 : 9;
constexpr auto kPowersOfTen = [] {
    std::array<Limb, kChunkDigits + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();
static_assert(kPowersOfTen[kChunkDigits] > static_cast<Limb>(-1) / 10);

// The text's value as an integer times a power of ten.
struct ExactDecimal {
    BigInteger digits;
    std::int64_t exponent;
};

// digits[first..last] as an integer: a limb's digits at a time up to 256 of them, longer runs as
// high x 10^n + low with n = 256 x 2^k, at least half the run, so that the products are
// balanced enough for Karatsuba and a large 5^n starts from the cached ones.
BigInteger IntegerOf(const DecimalDigits& digits, std::int64_t first, std::int64_t last) {
    constexpr std::int64_t kSplitDigits = 256;
    const std::int64_t count = last - first + 1;
    if (count > kSplitDigits) {
        std::int64_t low_digits = kSplitDigits;
        while (2 * low_digits < count) low_digits *= 2;
        BigInteger high = IntegerOf(digits, first, last - low_digits);
        high.MultiplyByPowerOfFive(low_digits);
        high.ShiftLeft(low_digits);
        high.Add(IntegerOf(digits, last - low_digits + 1, last));
        return high;
    }
    BigInteger value;
    value.Reserve(count * 10 / 3 / kLimbBits + 2);  // log2 10 < 10/3
    for (std::int64_t i = first; i <= last; i += kChunkDigits) {
        const std::int64_t end = std::min(last, i + kChunkDigits - 1);
        value.MultiplyAddLimb(kPowersOfTen[static_cast<std::size_t>(end - i + 1)],
                              static_cast<Limb>(ChunkValue(digits, i, end)));
    }
    return value;
}

ExactDecimal ReadExactly(const DecimalDigits& digits, std::int64_t first, std::int64_t last,
                         std::int64_t exponent) {
    bool truncated = false;
    if (last - first + 1 > kSignificantDigitsKept) {
        exponent += last - (first + kSignificantDigitsKept - 1);
        last = first + kSignificantDigitsKept - 1;
        truncated = true;  // the digits dropped hold a non-zero one: the last is never zero
    }
    ExactDecimal value{IntegerOf(digits, first, last), exponent};
    if (truncated) {
        value.digits.MultiplyAdd(10, 1);
        --value.exponent;
    }
    return value;
}

// x times 5^five_exponent times 2^two_exponent, both exponents >= 0, in place.
void Scale(BigInteger& x, std::int64_t five_exponent, std::int64_t two_exponent) {
    // log2 5 < 7/3; room for the whole result spares the reallocations.
    x.Reserve((x.BitLength() + five_exponent * 7 / 3 + two_exponent) / kLimbBits + 2);
    x.MultiplyByPowerOfFive(five_exponent);
    x.ShiftLeft(two_exponent);
}

// The sign of value_digits x 10^decimal_exponent - multiple x 2^binary_exponent.
int CompareWithBinary(BigInteger value_digits, std::int64_t decimal_exponent, BigInteger multiple,
                      std::int64_t binary_exponent) {
    // 10^e = 5^e x 2^e: each power goes to whichever side keeps it whole.
    const std::int64_t shift = decimal_exponent - binary_exponent;
    Scale(value_digits, std::max<std::int64_t>(decimal_exponent, 0),
          std::max<std::int64_t>(shift, 0));
    Scale(multiple, std::max<std::int64_t>(-decimal_exponent, 0),
          std::max<std::int64_t>(-shift, 0));
    return Compare(value_digits, multiple);
}

// 2m + 1, the halfway point above m in units of half a step.
BigInteger OddMultiple(std::uint64_t m) {
    BigInteger odd(m);
    odd.ShiftLeft(1);
    odd.MultiplyAdd(1, 1);
    return odd;
}

// Nearest, ties to even, from the sign of the value less the halfway point above the grid point.
bool RoundsUp(int sign, std::uint64_t significand) {
    return sign > 0 || (sign == 0 && (significand & 1) != 0);
}

// The grid point one step up, into the next binade where it must.
void StepUp(std::uint64_t& significand, std::int64_t& biased) {
    if (++significand == 0) {
        significand = std::uint64_t{1} << 63;
        ++biased;
    } else if (biased == 0 && (significand >> 63) != 0) {
        biased = 1;  // the largest subnormal rounded up to the smallest normal
    }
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

    const bool at_largest =
        estimate.biased_exponent == kMaxBiased - 1 && estimate.significand == kAllOnes;
    // Anything above the largest value is out of range, however near; mostly the estimate
    // can tell without the digits.
    if (at_largest && estimate.value_surely_above) return false;

    const std::int64_t step_exponent = estimate.biased_exponent == 0
                                           ? kSubnormalLsbExponent
                                           : estimate.biased_exponent - ExtendedBits::kBias - 63;
    std::uint64_t significand = estimate.significand;
    std::int64_t biased = estimate.biased_exponent;
    if (step_exponent == kSubnormalLsbExponent) {
        static_assert(kSubnormalHalfwayExponent == 1 - kSubnormalLsbExponent);
        const int sign = CompareWithSubnormalHalfway(digits, first, last, exponent, significand);
        if (RoundsUp(sign, significand)) StepUp(significand, biased);
        out = ExtendedBits{significand, static_cast<std::uint16_t>(biased), negative};
        return true;
    }

    ExactDecimal value = ReadExactly(digits, first, last, exponent);
    const auto above_largest = [&] {
        return CompareWithBinary(value.digits, value.exponent, BigInteger(kAllOnes),
                                 ExtendedBits::kMaxBiasedExponent - 1 - ExtendedBits::kBias - 63) >
               0;
    };
    if (at_largest) {
        if (above_largest()) return false;
    } else {
        // Only a rounding up to the largest value needs the digits once more.
        const bool may_reach_largest = biased == kMaxBiased - 1 && significand == kAllOnes - 1;
        const int sign =
            CompareWithBinary(may_reach_largest ? value.digits : std::move(value.digits),
                              value.exponent, OddMultiple(significand), step_exponent - 1);
        if (RoundsUp(sign, significand)) {
            StepUp(significand, biased);
            if (biased == kMaxBiased - 1 && significand == kAllOnes && above_largest()) {
                return false;
            }
        }
    }
    out = ExtendedBits{significand, static_cast<std::uint16_t>(biased), negative};
    return true;
}

}  // namespace calc
