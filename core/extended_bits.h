#pragma once

#include <cstdint>
#include <cstring>

namespace calc {

// The fields of an x87 80-bit extended value: 64-bit significand with an explicit
// integer bit, 15-bit biased exponent, sign. Built and read without any floating-point
// operation, so no flag is ever raised.
struct ExtendedBits {
    std::uint64_t significand;
    std::uint16_t biased_exponent;  // 0 for zeros and subnormals, 0x7FFF for INF and NAN
    bool negative;

    static constexpr int kBias = 16383;
    static constexpr std::uint16_t kMaxBiasedExponent = 0x7FFF;

    static ExtendedBits Of(long double value) {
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

    long double Value() const {
        unsigned char bytes[sizeof(long double)] = {};
        std::memcpy(bytes, &significand, 8);
        const std::uint16_t top =
            static_cast<std::uint16_t>(biased_exponent | (negative ? 0x8000 : 0));
        std::memcpy(bytes + 8, &top, 2);
        long double value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
};

}  // namespace calc
