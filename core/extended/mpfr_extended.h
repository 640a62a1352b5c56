#pragma once

// 80-bit values through GNU MPFR: MPFR rounds every operation and function correctly at any
// precision, and at precision 64 in the 80-bit exponent range, with mpfr_subnormalize, its
// result is the nearest 80-bit value (ties to even), subnormals included, INF beyond the range.
// It reduces arguments of any size exactly and gives the same bits on every machine.

#include <mpfr.h>

#include "core/extended/extended_bits.h"

namespace calc {

using MpfrUnary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using MpfrBinary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// f(x) and f(a, b) rounded to the 80-bit format. MPFR's exponent range and flags are its own
// thread-local state: each call sets the 80-bit range for itself and gives back what it found.
ExtendedBits RoundedToExtended(MpfrUnary f, const ExtendedBits& x);
ExtendedBits RoundedToExtended(MpfrBinary f, const ExtendedBits& a, const ExtendedBits& b);
// sin x and cos x rounded to the 80-bit format, from one reduction of x.
struct SineAndCosineBits {
    ExtendedBits sine;
    ExtendedBits cosine;
};
SineAndCosineBits RoundedSineAndCosine(const ExtendedBits& x);

// A long double of any format rounded to the 80-bit one, and back (exact where long double
// holds every 80-bit value: x87 and IEEE binary128).
ExtendedBits RoundedToExtended(long double value);
long double ToLongDouble(const ExtendedBits& bits);

}  // namespace calc
