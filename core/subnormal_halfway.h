#pragma once

#include <cstdint>

#include "core/decimal_syntax.h"

namespace calc {

// The subnormals and the smallest normal binade share one grid step, 2^-16445, so every
// halfway point between two of their values is (2m + 1) x 2^-16446, whose decimal digits are
// those of (2m + 1) x 5^16446: about 11,500 of them. Against those the text's digits are
// compared as they stand, a linear walk, instead of reading them into a binary integer of
// 38,000 bits.
inline constexpr std::int64_t kSubnormalHalfwayExponent = 16446;

// The sign of digits[first..last] x 10^exponent - (2m + 1) x 2^-16446, with exponent that of
// the last digit and digits[first] and digits[last] non-zero.
int CompareWithSubnormalHalfway(const DecimalDigits& digits, std::int64_t first, std::int64_t last,
                                std::int64_t exponent, std::uint64_t m);

}  // namespace calc
