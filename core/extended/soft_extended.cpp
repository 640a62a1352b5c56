#include "core/extended/soft_extended.h"

#include <bit>
#include <limits>
#include <optional>
#include <tuple>

#include "core/extended/mpfr_extended.h"

namespace calc {

namespace {

constexpr int kDoubleFractionBits = 52;
constexpr int kDoubleMinExponent = -1022;  // of the leading bit of the smallest normal
constexpr int kDoubleMaxExponent = 1023;

std::uint64_t DoubleBits(bool negative, std::uint64_t magnitude_bits) {
    return (negative ? std::uint64_t{1} << 63 : 0) | magnitude_bits;
}

constexpr std::uint64_t kDoubleInfinity = std::uint64_t{0x7FF} << kDoubleFractionBits;

constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

// An exponent without the integer bit: unnormals, pseudo-NaNs and pseudo-infinities.
constexpr bool IsUnsupported(const ExtendedBits& x) {
    return x.biased_exponent != 0 && (x.significand & ExtendedBits::kIntegerBit) == 0;
}

constexpr bool IsTrueNaN(const ExtendedBits& x) {
    return x.biased_exponent == ExtendedBits::kMaxBiasedExponent &&
           x.significand > ExtendedBits::kIntegerBit;
}

// What the x87 gives for operands that are not both numbers, as measured on it: the default
// NaN for an unsupported encoding; else the NaN operand, made quiet; of two, the quiet one
// before a signalling one, then the larger significand, then the positive one. Nothing when
// both are numbers (a unary operation passes its operand twice).
constexpr std::optional<ExtendedBits> NaNOperandResult(const ExtendedBits& a,
                                                       const ExtendedBits& b) {
    if (IsUnsupported(a) || IsUnsupported(b)) return kDefaultNaN;
    const bool a_nan = IsTrueNaN(a);
    const bool b_nan = IsTrueNaN(b);
    if (!a_nan && !b_nan) return std::nullopt;
    const auto rank = [](const ExtendedBits& x) {
        return std::tuple{(x.significand & kQuietBit) != 0, x.significand, !x.negative};
    };
    ExtendedBits result = !b_nan || (a_nan && rank(a) >= rank(b)) ? a : b;
    result.significand |= kQuietBit;
    return result;
}

SoftExtended Rounded(MpfrBinary f, const ExtendedBits& a, const ExtendedBits& b) {
    if (const auto nan = NaNOperandResult(a, b)) return SoftExtended::OfBits(*nan);
    return SoftExtended::OfBits(RoundedToExtended(f, a, b));
}

}  // namespace

SoftExtended::SoftExtended(long double value) : bits_(RoundedToExtended(value)) {}

SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return Rounded(mpfr_add, a.bits_, b.bits_);
}
SoftExtended operator-(SoftExtended a, SoftExtended b) {
    return Rounded(mpfr_sub, a.bits_, b.bits_);
}
SoftExtended operator*(SoftExtended a, SoftExtended b) {
    return Rounded(mpfr_mul, a.bits_, b.bits_);
}
SoftExtended operator/(SoftExtended a, SoftExtended b) {
    return Rounded(mpfr_div, a.bits_, b.bits_);
}

SoftExtended SquareRoot(SoftExtended x) {
    if (const auto nan = NaNOperandResult(x.Bits(), x.Bits())) return SoftExtended::OfBits(*nan);
    return SoftExtended::OfBits(RoundedToExtended(mpfr_sqrt, x.Bits()));
}

// Clears the bits below the binary point.
SoftExtended Trunc(SoftExtended x) {
    ExtendedBits bits = x.Bits();
    if (bits.biased_exponent == ExtendedBits::kMaxBiasedExponent) return x;
    const int exponent = bits.biased_exponent - ExtendedBits::kBias;  // of the integer bit
    if (exponent >= 63) return x;
    bits.significand = exponent < 0 ? 0 : bits.significand & ~(~std::uint64_t{0} >> (exponent + 1));
    if (bits.significand == 0) bits.biased_exponent = 0;
    return SoftExtended::OfBits(bits);
}

SoftExtended::operator double() const {
    const ExtendedBits& b = bits_;
    if (b.biased_exponent == ExtendedBits::kMaxBiasedExponent || IsNaN(*this)) {
        if (IsInf(*this)) return std::bit_cast<double>(DoubleBits(b.negative, kDoubleInfinity));
        // The payload's top bits, made quiet, as the processor's store keeps them.
        const std::uint64_t payload = (b.significand >> 11) & ((std::uint64_t{1} << 52) - 1);
        return std::bit_cast<double>(
            DoubleBits(b.negative, kDoubleInfinity | std::uint64_t{1} << 51 | payload));
    }
    if (b.significand == 0) return b.negative ? -0.0 : 0.0;

    // value = significand x 2^(exponent - 63), the significand normalised.
    const int shift = std::countl_zero(b.significand);
    const std::uint64_t significand = b.significand << shift;
    const int exponent =
        (b.biased_exponent == 0 ? 1 : b.biased_exponent) - ExtendedBits::kBias - shift;
    // Bits below a double's last place: 11 for a normal, more for a subnormal result.
    const int dropped = 63 - kDoubleFractionBits +
                        (exponent < kDoubleMinExponent ? kDoubleMinExponent - exponent : 0);
    std::uint64_t kept;
    bool round_up;
    if (dropped >= 65) {
        kept = 0;
        round_up = false;  // below half the smallest subnormal
    } else if (dropped == 64) {
        kept = 0;
        round_up = significand > ExtendedBits::kIntegerBit;  // above the halfway point
    } else {
        kept = significand >> dropped;
        const std::uint64_t rest = significand & ((std::uint64_t{1} << dropped) - 1);
        const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
        round_up = rest > half || (rest == half && (kept & 1) != 0);
    }
    kept += round_up ? 1 : 0;
    // kept is now the double's significand, its implicit bit included for a normal; a carry
    // into the next binade and from the subnormals into the normals fall out of the encoding.
    if (exponent < kDoubleMinExponent) return std::bit_cast<double>(DoubleBits(b.negative, kept));
    int double_exponent = exponent;
    if (kept >> (kDoubleFractionBits + 1) != 0) {
        kept >>= 1;
        ++double_exponent;
    }
    if (double_exponent > kDoubleMaxExponent) {
        return std::bit_cast<double>(DoubleBits(b.negative, kDoubleInfinity));
    }
    const std::uint64_t fraction = kept & ((std::uint64_t{1} << kDoubleFractionBits) - 1);
    const int biased_exponent = double_exponent + 1023;
    const auto biased = static_cast<std::uint64_t>(biased_exponent);
    return std::bit_cast<double>(DoubleBits(b.negative, biased << kDoubleFractionBits | fraction));
}

SoftExtended::operator long double() const { return ToLongDouble(bits_); }

SoftExtended::operator std::int64_t() const {
    const SoftExtended whole = Trunc(*this);
    if (whole.bits_.significand == 0) return 0;
    const int exponent = whole.bits_.biased_exponent - ExtendedBits::kBias;
    const std::uint64_t magnitude = whole.bits_.significand >> (63 - exponent);
    // Unsigned negation: -2^63 has no positive counterpart.
    return std::bit_cast<std::int64_t>(whole.bits_.negative ? ~magnitude + 1 : magnitude);
}

}  // namespace calc
