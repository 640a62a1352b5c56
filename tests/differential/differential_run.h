#pragma once

// How a differential test run is sized and seeded from the environment, and how it reports
// its mismatches.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "core/extended/extended_bits.h"

namespace calc::reference {

inline long EnvironmentNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

// One random sequence per generator name; CALC87_DIFF_SEED varies them all.
inline std::mt19937_64 Generator(std::string_view name) {
    const auto seed = static_cast<std::uint64_t>(EnvironmentNumber("CALC87_DIFF_SEED", 87));
    return std::mt19937_64(seed ^ std::hash<std::string_view>{}(name));
}

// An 80-bit value's fields, as a mismatch shows them: sign, biased exponent, significand.
inline std::string Shown(const ExtendedBits& b) {
    char text[40];
    std::snprintf(text, sizeof text, "%c%04x:%016llx", b.negative ? '-' : '+',
                  unsigned{b.biased_exponent}, static_cast<unsigned long long>(b.significand));
    return text;
}

// Counts mismatches and reports the first few in full.
class Mismatches {
public:
    void Report(const std::string& details) {
        if (++count_ <= 10) ADD_FAILURE() << details;
    }
    long Count() const { return count_; }

private:
    long count_ = 0;
};

}  // namespace calc::reference
