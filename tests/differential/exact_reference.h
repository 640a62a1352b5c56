#pragma once

// Exact answers for the transcendental steps and the keys built on them: GNU MPFR at 256 bits,
// rounded to the 80-bit format and to double by this file's own code (not by MPFR's rounding
// at the target precision, which the core itself uses), so that a test of the core checks
// its precision, exponent range, subnormals, ties and conversion of the fields.

#include <mpfr.h>

#include <cstdint>
#include <string_view>

#include "core/extended/extended_bits.h"

namespace calc::reference {

// Far more than the hardest cases need: an 80-bit result 2^-192 of a step from the truth.
constexpr mpfr_prec_t kExactPrecision = 256;

// One MPFR number, cleared on scope exit.
class Mpfr {
public:
    explicit Mpfr(mpfr_prec_t precision = kExactPrecision) { mpfr_init2(value_, precision); }
    explicit Mpfr(const ExtendedBits& exact);  // at kExactPrecision
    ~Mpfr() { mpfr_clear(value_); }
    Mpfr(const Mpfr&) = delete;
    Mpfr& operator=(const Mpfr&) = delete;
    mpfr_ptr get() { return value_; }
    mpfr_srcptr get() const { return value_; }

private:
    mpfr_t value_;
};

// 64-bit integers in and out of MPFR, whose own functions for them need intmax_t declared first
// (and unsigned long may have 32 bits). Get takes an integer below 2^64.
void SetUnsigned64(mpfr_ptr out, std::uint64_t n);
std::uint64_t GetUnsigned64(mpfr_srcptr integer);

// A value's nearest point on a binary grid of `precision` significand bits whose finest step
// is 2^finest_step_exponent (the subnormals'), ties to even; and how far the value lies from
// the halfway point between its two neighbours, in steps.
struct GridRounding {
    bool negative;
    std::uint64_t significand;  // 0 for zero
    long step_exponent;         // value = significand x 2^step_exponent
    double from_halfway;        // in steps, in [0, 1/2]
};
GridRounding RoundToGrid(mpfr_srcptr value, int precision, long finest_step_exponent);

// The nearest 80-bit value (INF beyond the range) and the nearest double (INF beyond the range).
// Unless the value is `exact`, it must not lie within 2^-180 of a step from a halfway point,
// where a 256-bit approximation cannot tell the side: the call aborts the test loudly.
ExtendedBits NearestExtended(mpfr_srcptr value, bool exact = false);
double NearestDouble(mpfr_srcptr value, bool exact = false);
// How far the value lies from the halfway point between two doubles, in 80-bit steps.
double ExtendedStepsFromDoubleHalfway(mpfr_srcptr value);

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// f(x) rounded once to the 80-bit format.
ExtendedBits CorrectlyRounded(MpfrFunction f, const ExtendedBits& x);

// The keys sin(x), cos(x), tg(x), ctg(x), ln, lg(x) and 10^x on a double argument, with every
// step correctly rounded: the exact value of the last step (its operands the rounded earlier
// steps), and the register that the last step's rounding and the store give.
void KeyLastStep(std::string_view key, double x, mpfr_ptr exact);
double KeyRegister(std::string_view key, double x);

}  // namespace calc::reference
