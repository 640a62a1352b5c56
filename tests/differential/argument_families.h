#pragma once

// Random 80-bit arguments built from their fields, for the differential tests of the
// transcendental steps.

#include <cstdint>
#include <random>

#include "core/extended/extended_bits.h"
#include "core/uint128.h"
#include "tests/differential/exact_reference.h"

namespace calc::reference {

using Random = std::mt19937_64;

inline ExtendedBits Negated(Random& random, ExtendedBits x) {
    x.negative = (random() & 1) != 0;
    return x;
}

// |x| in [2^binade, 2^(binade+1)) with all 64 significand bits random.
inline ExtendedBits InBinade(Random& random, int binade) {
    return ExtendedBits{random() | ExtendedBits::kIntegerBit,
                        static_cast<std::uint16_t>(ExtendedBits::kBias + binade), false};
}

inline int BinadeFrom(Random& random, int lowest, int highest) {
    return std::uniform_int_distribution<int>(lowest, highest)(random);
}

// A normal value the given number of steps further from zero (or nearer, if negative): the
// normal values in order are the biased exponent and the significand's 63 fraction bits.
inline ExtendedBits Stepped(ExtendedBits x, long steps) {
    constexpr std::uint64_t kFraction = ExtendedBits::kIntegerBit - 1;
    UInt128 position = UInt128(x.biased_exponent) << 63 | UInt128(x.significand & kFraction);
    const UInt128 distance =
        steps >= 0 ? static_cast<std::uint64_t>(steps) : 0 - static_cast<std::uint64_t>(steps);
    position = steps >= 0 ? position + distance : position - distance;
    x.biased_exponent = static_cast<std::uint16_t>(static_cast<std::uint64_t>(position >> 63));
    x.significand = ExtendedBits::kIntegerBit | (static_cast<std::uint64_t>(position) & kFraction);
    return x;
}

// k pi/2 for k of any size with k pi/2 < 2^63, rounded to 80 bits, and up to three steps
// either side: where sin or cos nears zero and every bit of the reduction counts.
inline ExtendedBits NearHalfPiMultiples(Random& random) {
    Mpfr multiple(320);  // 2^63 x 2^-320 is far below any step here
    Mpfr factor(64);
    do {
        const int bits = std::uniform_int_distribution<int>(1, 62)(random);
        const std::uint64_t k = (random() >> (64 - bits)) | std::uint64_t{1} << (bits - 1);
        SetUnsigned64(factor.get(), k);
        mpfr_const_pi(multiple.get(), MPFR_RNDN);
        mpfr_mul(multiple.get(), multiple.get(), factor.get(), MPFR_RNDN);
        mpfr_div_2ui(multiple.get(), multiple.get(), 1, MPFR_RNDN);
    } while (mpfr_cmp_d(multiple.get(), 0x1p63) >= 0);
    const int steps = std::uniform_int_distribution<int>(-3, 3)(random);
    return Negated(random, Stepped(NearestExtended(multiple.get(), true), steps));
}

}  // namespace calc::reference
