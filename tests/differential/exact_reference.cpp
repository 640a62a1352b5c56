/*
 * Converts between 80-bit fields and MPFR numbers, rounds MPFR values onto the binary grids of the
 * 80-bit format and of double with its own ties-to-even arithmetic, and builds the reference
 * results of the calculator keys. RoundToGrid does the core work: it scales the magnitude so that
 * one step is 1, splits off the whole part and measures the fraction against one half.
 * NearestExtended and NearestDouble turn that result into fields or a double, and abort when an
 * inexact 256-bit value lies too near a tie. KeyLastStep chains correctly rounded earlier steps,
 * and KeyRegister rounds its last step to 80 bits and then to double.
 */
#include "tests/differential/exact_reference.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace calc::reference {

namespace {

constexpr int kExtendedPrecision = 64;
constexpr long kExtendedFinestStep = -16445;  // the smallest subnormal, 2^-16445
constexpr int kDoublePrecision = 53;
constexpr long kDoubleFinestStep = -1074;
// The significand's top bit weighs 2^63 steps, so for 1.0 (significand 2^63, step -63) the biased
// exponent is -63 + kBias + 63 = kBias.
constexpr long kExtendedBiasOfStep = ExtendedBits::kBias + 63;  // biased = step + this

// Below this many steps from a halfway point the 256-bit value cannot decide the rounding.
constexpr double kUndecidable = 0x1p-180;

// Aborts the whole run instead of recording an expectation whose side of the tie is unknown; the
// value is printed in hex to 80 digits.
void Undecidable(mpfr_srcptr value) {
    mpfr_fprintf(stderr, "cannot round %.80Ra: the reference needs more bits\n", value);
    std::abort();
}

}  // namespace

// Built from two 32-bit halves because unsigned long may hold only 32 bits; each step is exact
// when out has at least 64 bits of precision.
void SetUnsigned64(mpfr_ptr out, std::uint64_t n) {
    mpfr_set_ui(out, static_cast<unsigned long>(n >> 32), MPFR_RNDN);
    mpfr_mul_2ui(out, out, 32, MPFR_RNDN);
    mpfr_add_ui(out, out, static_cast<unsigned long>(n & 0xFFFFFFFFu), MPFR_RNDN);
}

// The high half is floor(n / 2^32) and the low half is the remainder, so each half fits an
// unsigned long of 32 bits.
std::uint64_t GetUnsigned64(mpfr_srcptr integer) {
    Mpfr high(mpfr_get_prec(integer));
    mpfr_div_2ui(high.get(), integer, 32, MPFR_RNDN);
    mpfr_floor(high.get(), high.get());
    Mpfr low(mpfr_get_prec(integer));
    mpfr_mul_2ui(low.get(), high.get(), 32, MPFR_RNDN);
    mpfr_sub(low.get(), integer, low.get(), MPFR_RNDN);
    return std::uint64_t{mpfr_get_ui(high.get(), MPFR_RNDN)} << 32 |
           mpfr_get_ui(low.get(), MPFR_RNDN);
}

// At the largest biased exponent, a significand holding only the integer bit means infinity and
// anything else means NaN.
Mpfr::Mpfr(const ExtendedBits& exact) : Mpfr() {
    if (exact.biased_exponent == ExtendedBits::kMaxBiasedExponent) {
        if (exact.significand == ExtendedBits::kIntegerBit) {
            mpfr_set_inf(value_, exact.negative ? -1 : 1);
        } else {
            mpfr_set_nan(value_);
        }
        return;
    }
    // Subnormals and zero share the step of biased exponent 1, so significand 1 with biased 0
    // gives the finest step, 2^-16445.
    const long biased = exact.biased_exponent == 0 ? 1 : exact.biased_exponent;
    SetUnsigned64(value_, exact.significand);
    mpfr_mul_2si(value_, value_, biased - kExtendedBiasOfStep, MPFR_RNDN);
    // Negating a zero gives -0, so the sign of zero survives.
    if (exact.negative) mpfr_neg(value_, value_, MPFR_RNDN);
}

GridRounding RoundToGrid(mpfr_srcptr value, int precision, long finest_step_exponent) {
    GridRounding r{mpfr_signbit(value) != 0, 0, finest_step_exponent, 0.5};
    if (mpfr_zero_p(value)) return r;
    // mpfr_get_exp gives e with |value| in [2^(e-1), 2^e), so the step 2^(e - precision) leaves
    // exactly `precision` whole bits: 1.0 has e = 1, which gives step -63 and scaled 2^63 at 64
    // bits. Below the normal range the finest step takes over.
    const long step = std::max<long>(mpfr_get_exp(value) - precision, finest_step_exponent);
    Mpfr scaled(mpfr_get_prec(value));  // |value| / 2^step, exact
    mpfr_abs(scaled.get(), value, MPFR_RNDN);
    mpfr_mul_2si(scaled.get(), scaled.get(), -step, MPFR_RNDN);
    Mpfr whole(mpfr_get_prec(value));
    mpfr_floor(whole.get(), scaled.get());
    Mpfr rest(mpfr_get_prec(value));
    mpfr_sub(rest.get(), scaled.get(), whole.get(), MPFR_RNDN);  // exact: in [0, 1)
    mpfr_sub_d(rest.get(), rest.get(), 0.5, MPFR_RNDN);          // exact
    const int against_half = mpfr_sgn(rest.get());
    r.significand = GetUnsigned64(whole.get());
    r.step_exponent = step;
    // Only the magnitude matters here, and it is compared against thresholds, so rounding to
    // double costs nothing that matters.
    r.from_halfway = std::fabs(mpfr_get_d(rest.get(), MPFR_RNDN));
    // Ties to even: round up when above half, or exactly at half with an odd whole part.
    const bool up = against_half > 0 || (against_half == 0 && (r.significand & 1) != 0);
    if (up) {
        ++r.significand;
        // At 64 bits the carry wraps the word to 0. Otherwise bit `precision` becomes set: at 53
        // bits, 2^53 - 1 rounds up to 2^53, which becomes 2^52 at the next step, the same value.
        const bool carried =
            precision == 64 ? r.significand == 0 : (r.significand >> precision) != 0;
        if (carried) {  // into the next binade
            r.significand = 1ull << (precision - 1);
            ++r.step_exponent;
        }
    }
    return r;
}

namespace {

// An exact value's distance from half is itself exact, so only approximations go through the
// 2^-180 check.
GridRounding DecidedRounding(mpfr_srcptr value, int precision, long finest_step, bool exact) {
    const GridRounding r = RoundToGrid(value, precision, finest_step);
    if (!exact && r.from_halfway < kUndecidable) Undecidable(value);
    return r;
}

}  // namespace

ExtendedBits NearestExtended(mpfr_srcptr value, bool exact) {
    // NaN of any kind becomes the one quiet pattern with the sign set.
    if (mpfr_nan_p(value)) return ExtendedBits{0xC000000000000000u, 0x7FFF, true};
    const bool negative = mpfr_signbit(value) != 0;
    const ExtendedBits infinity{ExtendedBits::kIntegerBit, 0x7FFF, negative};
    if (mpfr_inf_p(value)) return infinity;
    const GridRounding r = DecidedRounding(value, kExtendedPrecision, kExtendedFinestStep, exact);
    if (r.significand == 0) return ExtendedBits{0, 0, negative};
    // With the top bit clear the value sits on the finest step, so it is stored as a subnormal
    // with biased exponent 0.
    if ((r.significand >> 63) == 0) return ExtendedBits{r.significand, 0, negative};  // subnormal
    const long biased = r.step_exponent + kExtendedBiasOfStep;
    // Rounding that carries past the largest binade also gives infinity here.
    if (biased >= ExtendedBits::kMaxBiasedExponent) return infinity;
    return ExtendedBits{r.significand, static_cast<std::uint16_t>(biased), negative};
}

double NearestDouble(mpfr_srcptr value, bool exact) {
    const GridRounding r = DecidedRounding(value, kDoublePrecision, kDoubleFinestStep, exact);
    const double sign = r.negative ? -1.0 : 1.0;
    // A step exponent above 1024 - 53 means the magnitude is at least 2^1024: significand 2^52 at
    // step 972 is 2^1024.
    if (r.step_exponent + kDoublePrecision > 1024) return sign * HUGE_VAL;
    // The significand is below 2^53 and the power is in range, so ldexp is exact; zero keeps its
    // sign through the multiplication.
    return sign * std::ldexp(static_cast<double>(r.significand), static_cast<int>(r.step_exponent));
}

double ExtendedStepsFromDoubleHalfway(mpfr_srcptr value) {
    // A double's step is 2^11 80-bit steps for normal values.
    return RoundToGrid(value, kDoublePrecision, kDoubleFinestStep).from_halfway * 0x1p11;
}

// f is evaluated at 256 bits and rounded once, not exact, so an argument whose result lies within
// 2^-180 of a step from a halfway point aborts the run.
ExtendedBits CorrectlyRounded(MpfrFunction f, const ExtendedBits& x) {
    const Mpfr argument(x);
    Mpfr exact;
    f(exact.get(), argument.get(), MPFR_RNDN);
    return NearestExtended(exact.get());
}

namespace {

// Every double is an 80-bit value, so the conversion is exact and passes exact = true.
ExtendedBits OfDouble(double x) {
    Mpfr exact;
    mpfr_set_d(exact.get(), x, MPFR_RNDN);
    return NearestExtended(exact.get(), true);
}

// a / b and a x b, exactly or to 256 bits.
void Divided(mpfr_ptr out, const ExtendedBits& a, const ExtendedBits& b) {
    mpfr_div(out, Mpfr(a).get(), Mpfr(b).get(), MPFR_RNDN);
}

}  // namespace

// The tg, ctg and lg keys divide correctly rounded operands, and 10^x takes e to the power of the
// rounded product ln 10 x x, so `exact` holds the last step on the operands the earlier steps left
// behind.
void KeyLastStep(std::string_view key, double x, mpfr_ptr exact) {
    const ExtendedBits argument = OfDouble(x);
    const ExtendedBits ln_ten = CorrectlyRounded(mpfr_log, OfDouble(10));
    if (key == "sin(x)") {
        mpfr_sin(exact, Mpfr(argument).get(), MPFR_RNDN);
    } else if (key == "cos(x)") {
        mpfr_cos(exact, Mpfr(argument).get(), MPFR_RNDN);
    } else if (key == "tg(x)") {
        Divided(exact, CorrectlyRounded(mpfr_sin, argument), CorrectlyRounded(mpfr_cos, argument));
    } else if (key == "ctg(x)") {
        Divided(exact, CorrectlyRounded(mpfr_cos, argument), CorrectlyRounded(mpfr_sin, argument));
    } else if (key == "ln") {
        mpfr_log(exact, Mpfr(argument).get(), MPFR_RNDN);
    } else if (key == "lg(x)") {
        Divided(exact, CorrectlyRounded(mpfr_log, argument), ln_ten);
    } else if (key == "10^x") {
        Mpfr product;
        // Two 64-bit significands give at most 128 bits, well within 256.
        mpfr_mul(product.get(), Mpfr(ln_ten).get(), Mpfr(argument).get(), MPFR_RNDN);  // exact
        mpfr_exp(exact, Mpfr(NearestExtended(product.get(), true)).get(), MPFR_RNDN);
    } else {
        std::fprintf(stderr, "no such key: %.*s\n", static_cast<int>(key.size()), key.data());
        std::abort();
    }
}

// Models the register: the last step is rounded to 80 bits, and the store rounds again to double.
// The second rounding starts from an exact 80-bit value, so it passes exact = true.
double KeyRegister(std::string_view key, double x) {
    Mpfr exact;
    KeyLastStep(key, x, exact.get());
    const Mpfr rounded(NearestExtended(exact.get()));
    return NearestDouble(rounded.get(), true);
}

}  // namespace calc::reference
