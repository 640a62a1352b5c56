// FormatNumber: fifteen significant digits from one tabled product, or exactly from a big
// integer quotient when the product cannot tell.

#include <cstdint>
#include <string>

#include "core/big_integer.h"
#include "core/extended/extended_bits.h"
#include "core/number_text.h"
#include "core/power_of_five.h"

namespace calc {

namespace {

constexpr std::uint64_t kTenTo15 = 1000000000000000ULL;
constexpr std::uint64_t kTenTo16 = 10 * kTenTo15;
constexpr int kSignificantDigitsShown = 15;
// The longest text: sign, fifteen digits, separator and a four-digit negative exponent.
constexpr std::size_t kLongestText = sizeof "-1,23456789012345E-4932" - 1;

// floor(log10 2 x 2^32), log10 2 being 0.30102999566..: e times it, shifted back, is
// floor(e log10 2) to within one over the exponent range; the loops below settle it.
constexpr std::int64_t kLog10Of2Times2To32 = 1292913986;
static_assert(kLog10Of2Times2To32 == (UInt128{30102999566} << 32) / 100000000000 &&
              kLog10Of2Times2To32 == (UInt128{30102999567} << 32) / 100000000000);

// LeadingDigits (below) from one tabled power, for a significand with its leading bit set;
// false when the product cannot tell.
bool FastLeadingDigits(std::uint64_t significand, std::int64_t binary_exponent,
                       std::int64_t decimal_exponent, UInt128& digits) {
    const std::int64_t power_of_ten = kSignificantDigitsShown - decimal_exponent;
    PowerOfFive power;
    if (!TabledPowerOfFive(power_of_ten, power)) return false;
    const auto [top, low] = MultiplyByMantissa(significand, power);
    // The digits are the product shifted right by this much; they have at most 57 bits.
    const std::int64_t shift = -(power.exponent + binary_exponent + power_of_ten);
    if (shift <= 128 || shift >= 192) return false;
    const auto high = static_cast<std::uint64_t>(top >> 64);
    const auto middle = static_cast<std::uint64_t>(top);
    const int fraction_bits = static_cast<int>(shift - 128);
    // A rounded-up mantissa adds less than error x 2^64 to the product: with a fraction
    // that small the true value may lie below the integer.
    const std::uint64_t fraction = high & ((std::uint64_t{1} << fraction_bits) - 1);
    if (power.error != 0 && fraction == 0 && middle < static_cast<std::uint64_t>(power.error))
        return false;
    digits = high >> fraction_bits;
    return true;
}

// floor(significand * 2^binary_exponent * 10^(15 - decimal_exponent)), exactly.
UInt128 LeadingDigits(std::uint64_t significand, std::int64_t binary_exponent,
                      std::int64_t decimal_exponent) {
    if (UInt128 digits; FastLeadingDigits(significand, binary_exponent, decimal_exponent, digits)) {
        return digits;
    }
    const std::int64_t power_of_ten = kSignificantDigitsShown - decimal_exponent;
    const std::int64_t power_of_two = binary_exponent + power_of_ten;
    BigInteger numerator(significand);
    BigInteger denominator(1);
    if (power_of_ten >= 0) {
        numerator.MultiplyByPowerOfFive(power_of_ten);
    } else {
        denominator.MultiplyByPowerOfFive(-power_of_ten);
    }
    if (power_of_two >= 0) {
        numerator.ShiftLeft(power_of_two);
    } else {
        denominator.ShiftLeft(-power_of_two);
    }
    return FloorQuotient(std::move(numerator), denominator);
}

void AppendExponent(std::string& out, std::int64_t exponent) {
    if (exponent < 0) {
        out += '-';
        exponent = -exponent;
    }
    char buffer[8];  // a decimal exponent has at most four digits
    int length = 0;
    do {
        buffer[length++] = static_cast<char>('0' + exponent % 10);
        exponent /= 10;
    } while (exponent != 0);
    while (length > 0) out += buffer[--length];
}

// Fifteen significant digits of a finite, normal |value|, rounded half up on the sixteenth,
// without trailing zeros, and the exponent n with |value| about 0.d1d2... x 10^n.
struct ShownDigits {
    char digits[kSignificantDigitsShown];
    int count;
    std::int64_t n;
};

ShownDigits FifteenDigits(const ExtendedBits& bits) {
    // |value| lies in [2^e, 2^(e+1)); start from the decimal exponent that implies.
    const std::int64_t exponent = bits.biased_exponent - ExtendedBits::kBias;
    const std::int64_t binary_exponent = exponent - 63;
    std::int64_t decimal_exponent = (exponent * kLog10Of2Times2To32) >> 32;
    UInt128 digits = LeadingDigits(bits.significand, binary_exponent, decimal_exponent);
    while (digits < kTenTo15) {
        --decimal_exponent;
        digits = LeadingDigits(bits.significand, binary_exponent, decimal_exponent);
    }
    while (digits >= kTenTo16) {  // floor(floor(x) / 10) == floor(x / 10)
        digits /= 10;
        ++decimal_exponent;
    }

    // Sixteen digits d1..d16 of |value| = d1.d2...d16... x 10^decimal_exponent: half up on d16.
    auto rounded = static_cast<std::uint64_t>(digits / 10);
    if (digits % 10 >= 5) ++rounded;
    ShownDigits shown{{}, kSignificantDigitsShown, decimal_exponent + 1};
    if (rounded == kTenTo15) {
        rounded /= 10;
        ++shown.n;
    }
    for (int i = shown.count - 1; i >= 0; --i) {
        shown.digits[i] = static_cast<char>('0' + rounded % 10);
        rounded /= 10;
    }
    while (shown.digits[shown.count - 1] == '0') --shown.count;
    return shown;
}

// Plain form for n in [-3, 15], exponent form otherwise.
void AppendShown(std::string& out, const ShownDigits& shown, char mark) {
    const char* text = shown.digits;
    const int count = shown.count;
    const std::int64_t n = shown.n;
    if (n >= -3 && n <= 15) {
        if (n <= 0) {
            out += '0';
            out += mark;
            out.append(static_cast<std::size_t>(-n), '0');
            out.append(text, static_cast<std::size_t>(count));
        } else if (count <= n) {
            out.append(text, static_cast<std::size_t>(count));
            out.append(static_cast<std::size_t>(n - count), '0');
        } else {
            out.append(text, static_cast<std::size_t>(n));
            out += mark;
            out.append(text + n, static_cast<std::size_t>(count - n));
        }
    } else {
        out += text[0];
        if (count > 1) {
            out += mark;
            out.append(text + 1, static_cast<std::size_t>(count - 1));
        }
        out += 'E';
        AppendExponent(out, n - 1);
    }
}

}  // namespace

std::string FormatNumber(Extended value, char mark) {
    const ExtendedBits bits = BitsOf(value);
    const bool integer_bit = (bits.significand >> 63) != 0;
    if (bits.biased_exponent == ExtendedBits::kMaxBiasedExponent) {
        if (bits.significand == std::uint64_t{1} << 63) return bits.negative ? "-INF" : "INF";
        return "NAN";
    }
    if (bits.biased_exponent == 0) return "0";  // zeros and subnormals
    if (!integer_bit) return "NAN";             // an unnormal is no number to the processor

    std::string out;
    out.reserve(kLongestText);
    if (bits.negative) out += '-';
    AppendShown(out, FifteenDigits(bits), mark);
    return out;
}

}  // namespace calc
