#pragma once

#include <cstdint>

namespace calc {

// The fields of an 80-bit extended value: 64-bit significand with an explicit integer bit,
// 15-bit biased exponent, sign. The conversions and the software format work on these alone,
// so no floating-point operation runs and no memory layout is assumed.
struct ExtendedBits {
    std::uint64_t significand;
    std::uint16_t biased_exponent;  // 0 for zeros and subnormals, 0x7FFF for INF and NAN
    bool negative;

    static constexpr int kBias = 16383;
    static constexpr std::uint16_t kMaxBiasedExponent = 0x7FFF;
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

    bool operator==(const ExtendedBits&) const = default;
};

// The x87's answer to an invalid operation: negative, quiet, no payload.
inline constexpr ExtendedBits kDefaultNaN{0xC000000000000000u, ExtendedBits::kMaxBiasedExponent,
                                          true};

}  // namespace calc
