#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/big_integer.h"
#include "core/extended_bits.h"
#include "core/faults.h"

namespace calc {

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digit runs are read eight characters at a time, as one little-endian 64-bit word.
std::uint64_t Word(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Every byte 0x30..0x39: its high nibble is 3, and adding 6 leaves it 3.
bool EightDigits(std::uint64_t word) {
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0;
    return ((word & kHigh) | (((word + 0x0606060606060606) & kHigh) >> 4)) == 0x3333333333333333;
}

// The eight digits' value, the first the most significant: pairs, then quads, then all.
std::uint32_t EightDigitsValue(std::uint64_t word) {
    constexpr std::uint64_t kPairs = 10 * (1ULL << 8) + 1;
    constexpr std::uint64_t kQuads = 100 * (1ULL << 16) + 1;
    constexpr std::uint64_t kAll = 10000 * (1ULL << 32) + 1;
    word = ((word & 0x0F0F0F0F0F0F0F0F) * kPairs) >> 8;
    word = ((word & 0x00FF00FF00FF00FF) * kQuads) >> 16;
    return static_cast<std::uint32_t>(((word & 0x0000FFFF0000FFFF) * kAll) >> 32);
}

std::size_t SkipDigits(std::string_view text, std::size_t pos) {
    while (pos + 8 <= text.size() && EightDigits(Word(text.data() + pos))) pos += 8;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos;
}

// Halfway points between neighbouring 80-bit values have fewer than 11,600 significant
// decimal digits, so the digits beyond this many only matter as "something non-zero".
constexpr std::int64_t kSignificantDigitsKept = 12000;
// Decimal exponents of the leading digit outside this range are overflow or zero for sure.
constexpr std::int64_t kLargestLeadingExponent = 4932;
constexpr std::int64_t kSmallestLeadingExponent = -4955;
// Exponent digits are taken while the running value is below this.
constexpr int kExponentDigitLimit = 500;
constexpr int kMinNormalExponent = 1 - ExtendedBits::kBias;     // -16382
constexpr int kSubnormalLsbExponent = kMinNormalExponent - 63;  // -16445

// The digits of the number, before and after the separator, as they stand in the text.
struct DecimalDigits {
    std::string_view integer;
    std::string_view fraction;

    std::int64_t size() const {
        return static_cast<std::int64_t>(integer.size() + fraction.size());
    }
    char operator[](std::int64_t i) const {
        const auto n = static_cast<std::int64_t>(integer.size());
        return i < n ? integer[static_cast<std::size_t>(i)]
                     : fraction[static_cast<std::size_t>(i - n)];
    }
};

struct Scanned {
    bool negative = false;
    DecimalDigits digits;
    int exponent = 0;
};

// The syntax, left to right; false when the text is not a number.
bool Scan(std::string_view text, char mark, Scanned& out) {
    std::size_t pos = 0;
    const std::size_t n = text.size();
    while (pos < n && text[pos] == ' ') ++pos;
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) out.negative = text[pos++] == '-';
    std::size_t begin = pos;
    pos = SkipDigits(text, pos);
    out.digits.integer = text.substr(begin, pos - begin);
    bool has_mark = false;
    if (pos < n && text[pos] == mark) {
        has_mark = true;
        begin = ++pos;
        pos = SkipDigits(text, pos);
        out.digits.fraction = text.substr(begin, pos - begin);
    }
    if (out.digits.size() == 0 && !has_mark) return false;
    if (pos < n && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool negative_exponent = false;
        if (pos < n && (text[pos] == '+' || text[pos] == '-'))
            negative_exponent = text[pos++] == '-';
        int value = 0;
        while (pos < n && IsDigit(text[pos]) && value < kExponentDigitLimit) {
            value = value * 10 + (text[pos++] - '0');
        }
        out.exponent = negative_exponent ? -value : value;
    }
    while (pos < n && text[pos] == ' ') ++pos;
    return pos == n;
}

int BitWidth(UInt128 value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? 64 + std::bit_width(high)
                     : std::bit_width(static_cast<std::uint64_t>(value));
}

ExtendedBits Zero(bool negative) { return ExtendedBits{0, 0, negative}; }

// Powers of five as 128-bit mantissas with their top bit set, for every decimal exponent the
// 80-bit range needs: a conversion is then one or two 128-bit products instead of
// arbitrary-precision arithmetic, and only a product too near a rounding edge needs the
// latter. 5^q lies in (mantissa - error, mantissa] x 2^exponent; error 0 means exact.
struct PowerOfFive {
    UInt128 mantissa;
    int exponent;
    int error;
};

// 5^(kFineSteps * a + b) = coarse[a] x fine[b]: 56 exact powers (5^55 is the largest in 128
// bits) and 181 rounded ones, six kilobytes built on the first conversion.
constexpr int kFineSteps = 56;
constexpr int kCoarseLimit = 90;  // 56 x 90 = 5040, beyond every decimal exponent needed
constexpr std::int64_t kPowerLimit = std::int64_t{kFineSteps} * kCoarseLimit;

struct PowerTables {
    std::array<PowerOfFive, kFineSteps> fine;
    std::array<PowerOfFive, 2 * kCoarseLimit + 1> coarse;
};

constexpr std::array<PowerOfFive, kFineSteps> FinePowers() {
    std::array<PowerOfFive, kFineSteps> fine{};
    UInt128 power = 1;
    for (int b = 0; b < kFineSteps; ++b, power *= 5) {
        int shift = 0;
        while (((power << shift) >> 127) == 0) ++shift;
        fine[b] = {power << shift, -shift, 0};
    }
    return fine;
}

// The leading 128 bits of a number of more than 128 bits, plus `units`: one unit puts it
// above the number itself, two above anything less than one unit larger (the reciprocals
// below); never more than `units` above, so that bounds the error.
PowerOfFive RoundedUp(const BigInteger& value, std::int64_t extra_exponent, int units) {
    UInt128 top = value.Top128();
    std::int64_t exponent = value.BitLength() - 128 + extra_exponent;
    if (top > ~UInt128{0} - static_cast<unsigned>(units)) {  // would carry out
        top >>= 1;
        ++exponent;
    }
    return {top + static_cast<unsigned>(units), static_cast<int>(exponent), units + 1};
}

PowerTables BuildPowerTables() {
    PowerTables tables{FinePowers(), {}};
    tables.coarse[kCoarseLimit] = tables.fine[0];
    BigInteger power(1);
    for (int a = 1; a <= kCoarseLimit; ++a) {
        power.MultiplyByPowerOfFive(kFineSteps);
        tables.coarse[kCoarseLimit + a] = RoundedUp(power, 0, 1);
    }
    // floor(2^k / 5^(56a)) in full would be 12,000-bit divisions; instead a reciprocal of
    // about 300 bits is multiplied by 2^131 / 5^56 (about 1.96) at each step, floored. The
    // floors leave it less than 2^a below the true one after a steps, far under the 128
    // bits kept, so the top bits plus two are above it.
    constexpr int kStepShift = 131;
    std::int64_t k = 256;
    BigInteger reciprocal(1);
    reciprocal.ShiftLeft(k);
    for (int a = 1; a <= kCoarseLimit; ++a) {
        reciprocal.ShiftLeft(kStepShift);
        k += kStepShift;
        reciprocal.DivideByPowerOfFive(kFineSteps);
        tables.coarse[kCoarseLimit - a] = RoundedUp(reciprocal, -k, 2);
    }
    return tables;
}

struct Product256 {
    UInt128 high;
    UInt128 low;
};

Product256 Multiply(UInt128 x, UInt128 y) {
    const auto x0 = static_cast<std::uint64_t>(x);
    const auto x1 = static_cast<std::uint64_t>(x >> 64);
    const auto y0 = static_cast<std::uint64_t>(y);
    const auto y1 = static_cast<std::uint64_t>(y >> 64);
    const UInt128 p10 = UInt128{x1} * y0;
    const UInt128 p11 = UInt128{x1} * y1;
    if (x0 == 0) return {p11 + (p10 >> 64), p10 << 64};  // a 64-bit factor: half the work
    const UInt128 p00 = UInt128{x0} * y0;
    const UInt128 p01 = UInt128{x0} * y1;
    const UInt128 middle =
        (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
    return {p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64),
            (middle << 64) | static_cast<std::uint64_t>(p00)};
}

// False beyond the tables, or in the one case where rounding the product up would carry.
bool FastPowerOfFive(std::int64_t q, PowerOfFive& out) {
    static const PowerTables tables = BuildPowerTables();
    if (q < -kPowerLimit || q > kPowerLimit) return false;
    const std::int64_t b = ((q % kFineSteps) + kFineSteps) % kFineSteps;
    const std::int64_t a = (q - b) / kFineSteps;
    const PowerOfFive& fine = tables.fine[static_cast<std::size_t>(b)];
    const PowerOfFive& coarse = tables.coarse[static_cast<std::size_t>(a + kCoarseLimit)];
    if (a == 0 || b == 0) {
        out = a == 0 ? fine : coarse;
        return true;
    }
    // coarse is less than e units high, so the product's top 128 bits, cut off and plus
    // one, are less than 2e + 1 units high (2e from a one-bit normalising shift).
    auto [high, low] = Multiply(coarse.mantissa, fine.mantissa);
    int exponent = coarse.exponent + fine.exponent + 128;
    if ((high >> 127) == 0) {
        high = (high << 1) | (low >> 127);
        --exponent;
    }
    if (high == ~UInt128{0}) return false;
    out = {high + 1, exponent, 2 * coarse.error + 1};
    return true;
}

// a * mantissa as its top 128 and low 64 bits.
struct Product192 {
    UInt128 top;
    std::uint64_t low;
};

Product192 Multiply(std::uint64_t a, const PowerOfFive& power) {
    const UInt128 low = UInt128{a} * static_cast<std::uint64_t>(power.mantissa);
    const UInt128 high = UInt128{a} * static_cast<std::uint64_t>(power.mantissa >> 64);
    return {high + (low >> 64), static_cast<std::uint64_t>(low)};
}

// w * 10^q rounded to the 80-bit format, ties to even, when the tabled power decides it.
// Declines the subnormal range and results of the largest value or beyond, whose edges the
// exact path knows.
bool FastToExtended(UInt128 w, std::int64_t q, bool negative, ExtendedBits& out) {
    PowerOfFive power;
    if (w == 0 || !FastPowerOfFive(q, power)) return false;
    const int shift = 128 - BitWidth(w);
    auto [top, low] = Multiply(w << shift, power.mantissa);
    std::int64_t leading = 255;  // the product's leading bit
    if ((top >> 127) == 0) {
        top = (top << 1) | (low >> 127);
        low <<= 1;
        leading = 254;
    }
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
    std::int64_t biased = leading + power.exponent + q - shift + ExtendedBits::kBias;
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

// The value lies strictly between w x 10^q and (w + 1) x 10^q: when both ends round alike,
// so does everything between them.
bool FastToExtendedBetween(UInt128 w, std::int64_t q, bool negative, ExtendedBits& out) {
    ExtendedBits upper{};
    return FastToExtended(w, q, negative, out) && FastToExtended(w + 1, q, negative, upper) &&
           upper.significand == out.significand && upper.biased_exponent == out.biased_exponent;
}

// The digits appended to value; value and them together at most 38 digits.
UInt128 AppendDigits(UInt128 value, std::string_view digits) {
    std::size_t i = 0;
    for (; i + 8 <= digits.size(); i += 8) {
        value = value * 100000000 + EightDigitsValue(Word(digits.data() + i));
    }
    for (; i < digits.size(); ++i) value = value * 10 + static_cast<unsigned>(digits[i] - '0');
    return value;
}

// text[from, to), both clamped to the text.
std::string_view Slice(std::string_view text, std::int64_t from, std::int64_t to) {
    const auto size = static_cast<std::int64_t>(text.size());
    from = std::clamp<std::int64_t>(from, 0, size);
    to = std::clamp<std::int64_t>(to, from, size);
    return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

// digits[first..last] read as an integer; at most 38 of them.
UInt128 DigitsValue(const DecimalDigits& digits, std::int64_t first, std::int64_t last) {
    const auto n = static_cast<std::int64_t>(digits.integer.size());
    const UInt128 value = AppendDigits(0, Slice(digits.integer, first, last + 1));
    return AppendDigits(value, Slice(digits.fraction, first - n, last + 1 - n));
}

// Rounds numerator / denominator * 2^binary_exponent to the 80-bit format, ties to even.
// False when the magnitude is above the largest finite value.
bool RoundToExtended(BigInteger numerator, BigInteger denominator, std::int64_t binary_exponent,
                     bool negative, ExtendedBits& out) {
    // Scale so that the quotient has 66 or 67 bits: two below the 64 kept, and more.
    const std::int64_t scale = 66 - (numerator.BitLength() - denominator.BitLength());
    if (scale > 0) {
        numerator.ShiftLeft(scale);
    } else {
        denominator.ShiftLeft(-scale);
    }
    binary_exponent -= scale;
    const Quotient q = Divide(std::move(numerator), denominator);
    const int bits = BitWidth(q.value);
    const std::int64_t top_exponent = bits - 1 + binary_exponent;  // of the leading bit

    std::int64_t drop = bits - 64;
    if (top_exponent < kMinNormalExponent) drop = kSubnormalLsbExponent - binary_exponent;
    if (drop > bits) {
        out = Zero(negative);  // below half the smallest subnormal
        return true;
    }
    UInt128 significand = q.value >> drop;
    const bool guard = ((q.value >> (drop - 1)) & 1) != 0;
    const bool rest = (q.value & ((UInt128{1} << (drop - 1)) - 1)) != 0 || q.inexact;
    std::int64_t exponent = top_exponent;
    const bool round_up = guard && (rest || (significand & 1) != 0);
    if (round_up) {
        ++significand;
        if (significand == (UInt128{1} << 64)) {
            significand >>= 1;
            ++exponent;
        }
    }
    const auto mantissa = static_cast<std::uint64_t>(significand);
    if ((mantissa >> 63) == 0) {
        out = ExtendedBits{mantissa, 0, negative};  // subnormal (or zero)
        return true;
    }
    if (top_exponent < kMinNormalExponent) exponent = kMinNormalExponent;  // rounded up to normal
    const std::int64_t biased = exponent + ExtendedBits::kBias;
    if (biased >= ExtendedBits::kMaxBiasedExponent) return false;
    if (biased == ExtendedBits::kMaxBiasedExponent - 1 && mantissa == ~std::uint64_t{0} &&
        (guard || rest) && !round_up) {
        return false;  // rounded down to the largest value from above it
    }
    out = ExtendedBits{mantissa, static_cast<std::uint16_t>(biased), negative};
    return true;
}

bool ToExtended(const Scanned& number, ExtendedBits& out) {
    const DecimalDigits& digits = number.digits;
    const std::int64_t count = digits.size();
    std::int64_t first = 0;
    while (first < count && digits[first] == '0') ++first;
    if (first == count) {
        out = Zero(number.negative);
        return true;
    }
    std::int64_t last = count - 1;
    while (digits[last] == '0') --last;

    const auto integer_length = static_cast<std::int64_t>(digits.integer.size());
    const std::int64_t leading_exponent = integer_length - 1 - first + number.exponent;
    if (leading_exponent > kLargestLeadingExponent) return false;
    if (leading_exponent < kSmallestLeadingExponent) {
        out = Zero(number.negative);
        return true;
    }

    // Up to 38 digits make a 128-bit integer; longer texts are those and a non-zero tail,
    // and 38 digits leave the tail far below the last bit in nearly every case.
    constexpr std::int64_t kFastDigits = 38;
    if (last - first + 1 <= kFastDigits) {
        const std::int64_t q = integer_length - 1 - last + number.exponent;
        if (FastToExtended(DigitsValue(digits, first, last), q, number.negative, out)) return true;
    } else {
        const std::int64_t cut = first + kFastDigits - 1;
        const std::int64_t q = integer_length - 1 - cut + number.exponent;
        if (FastToExtendedBetween(DigitsValue(digits, first, cut), q, number.negative, out)) {
            return true;
        }
    }

    bool truncated = false;
    if (last - first + 1 > kSignificantDigitsKept) {
        last = first + kSignificantDigitsKept - 1;
        truncated = true;  // the digits dropped hold a non-zero one: the last is never zero
    }
    BigInteger mantissa;
    constexpr std::int64_t kChunkDigits = 19;  // 10^19 is the largest power of ten in 64 bits
    for (std::int64_t i = first; i <= last; i += kChunkDigits) {
        const std::int64_t end = std::min(last, i + kChunkDigits - 1);
        std::uint64_t scale = 1;
        for (std::int64_t j = i; j <= end; ++j) scale *= 10;
        mantissa.MultiplyAdd(scale, static_cast<std::uint64_t>(DigitsValue(digits, i, end)));
    }
    std::int64_t decimal_exponent = integer_length - 1 - last + number.exponent;
    if (truncated) {
        mantissa.MultiplyAdd(10, 1);
        --decimal_exponent;
    }

    BigInteger denominator(1);
    if (decimal_exponent >= 0) {
        mantissa.MultiplyByPowerOfFive(decimal_exponent);
    } else {
        denominator.MultiplyByPowerOfFive(-decimal_exponent);
    }
    return RoundToExtended(std::move(mantissa), std::move(denominator), decimal_exponent,
                           number.negative, out);
}

}  // namespace

long double ParseNumber(std::string_view text) {
    Scanned number;
    ExtendedBits bits{};
    if (!Scan(text, DecimalMark(), number) || !ToExtended(number, bits)) {
        throw ConversionError(text);
    }
    return bits.Value();
}

}  // namespace calc

namespace calc {

namespace {

constexpr std::uint64_t kTenTo15 = 1000000000000000ULL;
constexpr std::uint64_t kTenTo16 = 10 * kTenTo15;
constexpr int kSignificantDigitsShown = 15;

// The same from the tabled power, for a significand with its leading bit set; false when
// the product cannot tell.
bool FastLeadingDigits(std::uint64_t significand, std::int64_t binary_exponent,
                       std::int64_t decimal_exponent, UInt128& digits) {
    const std::int64_t power_of_ten = kSignificantDigitsShown - decimal_exponent;
    PowerOfFive power;
    if (!FastPowerOfFive(power_of_ten, power)) return false;
    const auto [top, low] = Multiply(significand, power);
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
    return Divide(std::move(numerator), denominator).value;
}

void AppendExponent(std::string& out, std::int64_t exponent) {
    if (exponent < 0) {
        out += '-';
        exponent = -exponent;
    }
    char buffer[8];
    int length = 0;
    do {
        buffer[length++] = static_cast<char>('0' + exponent % 10);
        exponent /= 10;
    } while (exponent != 0);
    while (length > 0) out += buffer[--length];
}

}  // namespace

std::string FormatNumber(long double value) {
    const ExtendedBits bits = ExtendedBits::Of(value);
    const bool integer_bit = (bits.significand >> 63) != 0;
    if (bits.biased_exponent == ExtendedBits::kMaxBiasedExponent) {
        if (bits.significand == std::uint64_t{1} << 63) return bits.negative ? "-INF" : "INF";
        return "NAN";
    }
    if (bits.biased_exponent == 0) return "0";  // zeros and subnormals
    if (!integer_bit) return "NAN";             // an unnormal is no number to the processor

    // |value| lies in [2^e, 2^(e+1)); start from the decimal exponent that implies.
    const std::int64_t exponent = bits.biased_exponent - ExtendedBits::kBias;
    const std::int64_t binary_exponent = exponent - 63;
    std::int64_t decimal_exponent = (exponent * 1292913986) >> 32;  // floor(e * log10 2), near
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
    std::int64_t n = decimal_exponent + 1;  // |value| is about 0.d1d2... x 10^n
    if (rounded == kTenTo15) {
        rounded /= 10;
        ++n;
    }
    char text[kSignificantDigitsShown];
    int count = kSignificantDigitsShown;
    for (int i = count - 1; i >= 0; --i) {
        text[i] = static_cast<char>('0' + rounded % 10);
        rounded /= 10;
    }
    while (text[count - 1] == '0') --count;

    const char mark = DecimalMark();
    std::string out;
    out.reserve(24);
    if (bits.negative) out += '-';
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
    return out;
}

}  // namespace calc
