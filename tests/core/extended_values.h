#pragma once

// 80-bit values for the core's tests, whichever version of the format the core is built on.

#include "core/extended/extended.h"

namespace calc::testing {

// Bit-for-bit equality, so that -0 differs from +0.
inline bool SameValue(Extended a, Extended b) { return BitsOf(a) == BitsOf(b); }

inline const Extended kLargest = FromBits({~std::uint64_t{0}, 0x7FFE, false});
inline const Extended kSmallestNormal = FromBits({ExtendedBits::kIntegerBit, 1, false});
inline const Extended kSmallestSubnormal = FromBits({1, 0, false});

}  // namespace calc::testing
