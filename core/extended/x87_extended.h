#pragma once

// The 80-bit format as the x87 unit computes it: long double on x86 and x86-64.

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/extended/extended_bits.h"

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "long double is not the x87 format here: configure with CALC87_SOFT_EXTENDED");
static_assert(std::endian::native == std::endian::little, "the byte offsets below are x86's");

namespace calc {

inline long double Abs(long double x) { return std::fabs(x); }
inline long double Trunc(long double x) { return std::trunc(x); }
inline long double SquareRoot(long double x) { return std::sqrt(x); }
inline bool IsInf(long double x) { return std::isinf(x); }
inline bool IsNaN(long double x) { return std::isnan(x); }

// x86 keeps the significand in bytes 0-7 and sign and exponent in bytes 8-9 (little-endian).
inline ExtendedBits BitsOf(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    ExtendedBits bits{};
    std::memcpy(&bits.significand, bytes, 8);
    std::uint16_t top;
    std::memcpy(&top, bytes + 8, 2);
    bits.biased_exponent = top & 0x7FFF;
    bits.negative = (top & 0x8000) != 0;
    return bits;
}

inline long double X87FromBits(const ExtendedBits& bits) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &bits.significand, 8);
    const auto top =
        static_cast<std::uint16_t>(bits.biased_exponent | (bits.negative ? 0x8000 : 0));
    std::memcpy(bytes + 8, &top, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

}  // namespace calc
