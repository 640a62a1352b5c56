#pragma once

// sin x and cos x of an 80-bit value in integer fixed point, with a proven error bound: the
// nearest 80-bit value where that bound decides the rounding, bit for bit what GNU MPFR gives,
// on every machine and format (only integers are used). The proofs are in
// docs/fast-trigonometry.md.

#include <cstdint>
#include <optional>

#include "core/extended/extended_bits.h"
#include "core/uint128.h"

namespace calc {

// Nothing where this path proves no result: |x| below 2^-32 or from 2^63 on, zeros, INF,
// NAN and unnormals, and the rare results too near a rounding boundary. The caller then asks
// MPFR.
std::optional<ExtendedBits> FastSine(const ExtendedBits& x);
std::optional<ExtendedBits> FastCosine(const ExtendedBits& x);
// Both, from one reduction of x.
struct FastSineAndCosine {
    std::optional<ExtendedBits> sine;
    std::optional<ExtendedBits> cosine;
};
FastSineAndCosine FastSinCos(const ExtendedBits& x);

namespace trigonometry {

// |value| = significand x 2^(exponent - 127), the significand's top bit set.
struct Approximation {
    UInt128 significand;
    int exponent;
    bool negative;
};

// Within kErrorBound units of the significand's last place of the exact sin x or cos x, for
// every x in the domain above; nothing outside it.
inline constexpr std::uint64_t kErrorBound = 256;
std::optional<Approximation> ApproximateSine(const ExtendedBits& x);
std::optional<Approximation> ApproximateCosine(const ExtendedBits& x);

// The nearest 80-bit value of every number within `error_bound` units of y, if they share one.
std::optional<ExtendedBits> RoundedIfDecided(const Approximation& y, std::uint64_t error_bound);

}  // namespace trigonometry

}  // namespace calc
