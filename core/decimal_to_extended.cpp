#include "core/decimal_to_extended.h"

#include <cassert>

#include "core/power_of_five.h"

namespace calc {

namespace {

// The product of w and the tabled power, normalised, with the exponent of its leading bit.
struct ScaledProduct {
    UInt128 top;  // leading bit set
    UInt128 low;
    std::int64_t biased_exponent;  // of the top bit, in the 80-bit bias
};

ScaledProduct Scale(UInt128 w, std::int64_t q, const PowerOfFive& power) {
    assert(w != 0);
    const int shift = 128 - BitWidth(w);
    auto [top, low] = MultiplyWide(w << shift, power.mantissa);
    std::int64_t leading = 255;  // the product's leading bit
    if ((top >> 127) == 0) {
        top = (top << 1) | (low >> 127);
        low <<= 1;
        leading = 254;
    }
    return {top, low, leading + power.exponent + q - shift + ExtendedBits::kBias};
}

}  // namespace

bool FastToExtended(UInt128 w, std::int64_t q, bool negative, ExtendedBits& out) {
    PowerOfFive power;
    if (w == 0 || !TabledPowerOfFive(q, power)) return false;
    const auto [top, low, biased_exponent] = Scale(w, q, power);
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

bool FastToExtendedBetween(UInt128 w, std::int64_t q, bool negative, ExtendedBits& out) {
    ExtendedBits upper{};
    return FastToExtended(w, q, negative, out) && FastToExtended(w + 1, q, negative, upper) &&
           upper.significand == out.significand && upper.biased_exponent == out.biased_exponent;
}

GridPoint EstimateFloor(UInt128 w, std::int64_t q) {
    const ScaledProduct product = Scale(w, q, TruncatedPowerOfFive(q));
    auto significand = static_cast<std::uint64_t>(product.top >> 64);
    std::int64_t biased = product.biased_exponent;
    if (biased < 1) {  // onto the subnormals' grid, whose step is that of biased exponent 1
        const std::int64_t drop = 1 - biased;
        significand = drop >= 64 ? 0 : significand >> drop;
        biased = 0;
    }
    return {significand, biased};
}

}  // namespace calc
