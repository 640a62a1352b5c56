// sin, cos, ln and e^x against GNU MPFR: each result within one step of the correctly
// rounded 80-bit value, on random arguments in every binade and next to multiples of pi/2.
// A class is one function on one family of arguments. CALC87_MATH_COUNT sets the cases per
// class (default 10000) and CALC87_DIFF_SEED varies the random sequence.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "core/faults.h"
#include "core/working_format.h"
#include "tests/differential/differential_run.h"

namespace calc::reference {
namespace {

long CaseCount() { return EnvironmentNumber("CALC87_MATH_COUNT", 10000); }

// One MPFR number of a given precision, cleared on scope exit.
class Mpfr {
public:
    explicit Mpfr(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
    Mpfr(mpfr_prec_t precision, long double exact) : Mpfr(precision) {
        mpfr_set_ld(value_, exact, MPFR_RNDN);
    }
    ~Mpfr() { mpfr_clear(value_); }
    Mpfr(const Mpfr&) = delete;
    Mpfr& operator=(const Mpfr&) = delete;
    mpfr_ptr get() { return value_; }

private:
    mpfr_t value_;
};

// The 80-bit format in MPFR's terms (value = m * 2^e with 1/2 <= m < 1): 64 significand
// bits, e at most 16384, and the smallest subnormal 2^-16445 has e = -16444.
constexpr mpfr_prec_t kPrecision = LDBL_MANT_DIG;
constexpr mpfr_exp_t kMaxExponent = LDBL_MAX_EXP;
constexpr mpfr_exp_t kMinExponent = LDBL_MIN_EXP - LDBL_MANT_DIG + 1;
constexpr mpfr_exp_t kSmallestStepExponent = kMinExponent - 1;  // the subnormal step
static_assert(kMaxExponent == 16384 && kMinExponent == -16444);

// Enough bits that the error figures are exact to far below a thousandth of a step.
constexpr mpfr_prec_t kWidePrecision = 192;

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// Sets the 80-bit exponent range for its lifetime.
class ExtendedExponentRange {
public:
    ExtendedExponentRange() : min_(mpfr_get_emin()), max_(mpfr_get_emax()) {
        mpfr_set_emin(kMinExponent);
        mpfr_set_emax(kMaxExponent);
    }
    ~ExtendedExponentRange() {
        mpfr_set_emin(min_);
        mpfr_set_emax(max_);
    }
    ExtendedExponentRange(const ExtendedExponentRange&) = delete;
    ExtendedExponentRange& operator=(const ExtendedExponentRange&) = delete;

private:
    mpfr_exp_t min_;
    mpfr_exp_t max_;
};

// f(x) rounded once to the 80-bit format, subnormals and overflow to infinity included.
long double RoundedToExtended(MpfrFunction f, long double x) {
    const ExtendedExponentRange range;
    Mpfr argument(kPrecision, x);
    Mpfr result(kPrecision);
    int ternary = f(result.get(), argument.get(), MPFR_RNDN);
    ternary = mpfr_check_range(result.get(), ternary, MPFR_RNDN);
    mpfr_subnormalize(result.get(), ternary, MPFR_RNDN);
    return mpfr_get_ld(result.get(), MPFR_RNDN);
}

// |got - f(x)| in units of the 80-bit format's last place at f(x).
double ErrorInSteps(MpfrFunction f, long double x, long double got) {
    Mpfr argument(kPrecision, x);
    Mpfr exact(kWidePrecision);
    f(exact.get(), argument.get(), MPFR_RNDN);
    if (mpfr_zero_p(exact.get())) return got == 0 ? 0 : HUGE_VAL;
    const mpfr_exp_t step = std::max(mpfr_get_exp(exact.get()) - kPrecision, kSmallestStepExponent);
    Mpfr error(kWidePrecision, got);
    mpfr_sub(error.get(), error.get(), exact.get(), MPFR_RNDN);
    mpfr_mul_2si(error.get(), error.get(), -step, MPFR_RNDN);
    return std::fabs(mpfr_get_d(error.get(), MPFR_RNDN));
}

bool WithinOneStep(long double got, long double want) {
    return got == want || got == std::nextafter(want, HUGE_VALL) ||
           got == std::nextafter(want, -HUGE_VALL);
}

std::string Hex(long double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%La", value);
    return text;
}

// ---- Arguments ----

long double Negated(std::mt19937_64& random, long double x) { return random() & 1 ? -x : x; }

// |x| in [2^binade, 2^(binade+1)) with all 64 significand bits random.
long double InBinade(std::mt19937_64& random, int binade) {
    const std::uint64_t significand = random() | 0x8000000000000000u;
    return std::ldexp(static_cast<long double>(significand), binade - 63);
}

int BinadeFrom(std::mt19937_64& random, int lowest, int highest) {
    return std::uniform_int_distribution<int>(lowest, highest)(random);
}

// Every binade from 2^-30 to the last below 2^63, from where the keys give +0.
long double TrigonometricBinades(std::mt19937_64& random) {
    return Negated(random, InBinade(random, BinadeFrom(random, -30, 62)));
}

long double PositiveBinades(std::mt19937_64& random) {
    return InBinade(random, BinadeFrom(random, -30, 62));
}

// A value the given number of steps from x.
long double Stepped(long double x, int steps) {
    for (; steps > 0; --steps) x = std::nextafter(x, HUGE_VALL);
    for (; steps < 0; ++steps) x = std::nextafter(x, -HUGE_VALL);
    return x;
}

// k pi/2 for k of any size with k pi/2 < 2^63, rounded to 80 bits, and up to three steps
// either side: where sin or cos nears zero and every bit of the reduction counts.
long double NearHalfPiMultiples(std::mt19937_64& random) {
    constexpr mpfr_prec_t kPiPrecision = 320;  // 2^63 * 2^-320 is far below any step here
    Mpfr multiple(kPiPrecision);
    Mpfr limit(kPiPrecision, 0x1p63L);
    do {
        const int bits = std::uniform_int_distribution<int>(1, 62)(random);
        const unsigned long k = (random() >> (64 - bits)) | 1ul << (bits - 1);
        mpfr_const_pi(multiple.get(), MPFR_RNDN);
        mpfr_mul_ui(multiple.get(), multiple.get(), k, MPFR_RNDN);
        mpfr_div_2ui(multiple.get(), multiple.get(), 1, MPFR_RNDN);
    } while (mpfr_cmp(multiple.get(), limit.get()) >= 0);
    const long double nearest = mpfr_get_ld(multiple.get(), MPFR_RNDN);
    const int steps = std::uniform_int_distribution<int>(-3, 3)(random);
    return Negated(random, Stepped(nearest, steps));
}

// The two ends of e^x's range: ln of the largest value, past which EOverflow, and ln of the
// smallest subnormal, past which 0, and the subnormal results between ln of the smallest
// normal and there.
long double LnOf(long double x) {
    Mpfr argument(kPrecision, x);
    Mpfr result(kPrecision);
    mpfr_log(result.get(), argument.get(), MPFR_RNDN);
    return mpfr_get_ld(result.get(), MPFR_RNDN);
}

long double ExpRangeEnds(std::mt19937_64& random) {
    static const long double overflow_edge = LnOf(LDBL_MAX);
    static const long double underflow_edge = LnOf(LDBL_TRUE_MIN);
    static const long double subnormal_edge = LnOf(LDBL_MIN);
    // Both edges lie in [2^13, 2^14), where one step is 2^-50.
    const long double steps = std::uniform_int_distribution<int>(-1 << 20, 1 << 20)(random);
    switch (random() % 3) {
        case 0:
            return overflow_edge + steps * 0x1p-50L;
        case 1:
            return underflow_edge + steps * 0x1p-50L;
        default:
            return std::uniform_real_distribution<long double>(underflow_edge,
                                                               subnormal_edge)(random);
    }
}

// 1 + d and 1 - d for d from 2^-64 to 1/2, where ln x nears zero.
long double NearOne(std::mt19937_64& random) {
    const long double d = InBinade(random, BinadeFrom(random, -64, -2));
    return random() & 1 ? 1 + d : 1 - d;
}

// Both signs, every binade from 2^-30 up to the ends of the finite range.
long double ExpBinades(std::mt19937_64& random) {
    static const long double overflow_edge = LnOf(LDBL_MAX);
    static const long double underflow_edge = LnOf(LDBL_TRUE_MIN);
    for (;;) {
        const long double x = Negated(random, InBinade(random, BinadeFrom(random, -30, 13)));
        if (x < overflow_edge && x > underflow_edge) return x;
    }
}

// ---- The classes ----

struct MathClass {
    const char* name;
    long double (*core)(long double);
    MpfrFunction reference;
    long double (*next)(std::mt19937_64&);
};

void PrintTo(const MathClass& c, std::ostream* out) { *out << c.name; }

class MathDifferential : public ::testing::TestWithParam<MathClass> {};

TEST_P(MathDifferential, WithinOneStepOfTheCorrectlyRoundedValue) {
    const MathClass& c = GetParam();
    std::mt19937_64 random = Generator(c.name);
    Mismatches mismatches;
    double worst = 0;
    long double worst_argument = 0;
    const long count = CaseCount();
    for (long i = 0; i < count; ++i) {
        const long double x = c.next(random);
        const long double want = RoundedToExtended(c.reference, x);
        const std::string shown = std::string(c.name) + "(" + Hex(x) + "): expected " + Hex(want);
        long double got;
        try {
            got = c.core(x);
        } catch (const EOverflow&) {
            // Only past the largest value, or at it: one step up from it is infinity.
            if (!std::isinf(std::nextafter(want, HUGE_VALL))) {
                mismatches.Report(shown + ", got EOverflow");
            }
            continue;
        }
        if (std::isinf(want) ? !std::isinf(got) : !WithinOneStep(got, want)) {
            mismatches.Report(shown + ", got " + Hex(got));
        }
        if (std::isfinite(got)) {
            const double error = ErrorInSteps(c.reference, x, got);
            if (error > worst) {
                worst = error;
                worst_argument = x;
            }
        }
    }
    std::printf("%-20s %9ld cases, largest error %.4f ulp at %s\n", c.name, count, worst,
                Hex(worst_argument).c_str());
    EXPECT_EQ(mismatches.Count(), 0) << "of " << count << " arguments";
}

INSTANTIATE_TEST_SUITE_P(
    Classes, MathDifferential,
    ::testing::Values(MathClass{"SinBinades", calc::Sin, mpfr_sin, TrigonometricBinades},
                      MathClass{"SinNearHalfPi", calc::Sin, mpfr_sin, NearHalfPiMultiples},
                      MathClass{"CosBinades", calc::Cos, mpfr_cos, TrigonometricBinades},
                      MathClass{"CosNearHalfPi", calc::Cos, mpfr_cos, NearHalfPiMultiples},
                      MathClass{"LnBinades", calc::Ln, mpfr_log, PositiveBinades},
                      MathClass{"LnNearOne", calc::Ln, mpfr_log, NearOne},
                      MathClass{"ExpBinades", calc::Exp, mpfr_exp, ExpBinades},
                      MathClass{"ExpRangeEnds", calc::Exp, mpfr_exp, ExpRangeEnds}),
    [](const auto& info) { return std::string(info.param.name); });

// The judge itself, on values known by other means.
TEST(MathReference, KnowsTheRangeAndTheRounding) {
    EXPECT_EQ(RoundedToExtended(mpfr_exp, 1), 0xa.df85458a2bb4a9bp-2L);  // e rounded to 64 bits
    EXPECT_EQ(RoundedToExtended(mpfr_exp, 12000), HUGE_VALL);
    EXPECT_EQ(RoundedToExtended(mpfr_exp, -12000), 0);
    // e^(ln of the smallest subnormal) rounds to that subnormal, not to a 64-bit value.
    EXPECT_EQ(RoundedToExtended(mpfr_exp, LnOf(LDBL_TRUE_MIN)), LDBL_TRUE_MIN);
    EXPECT_EQ(RoundedToExtended(mpfr_log, 2), 0xb.17217f7d1cf79acp-4L);
    EXPECT_EQ(RoundedToExtended(mpfr_sin, 0x1p-40L), 0x1p-40L);  // x - x^3/6 rounds to x
    EXPECT_TRUE(WithinOneStep(std::nextafter(1.0L, 0.0L), 1.0L));
    EXPECT_FALSE(WithinOneStep(std::nextafter(std::nextafter(1.0L, 2.0L), 2.0L), 1.0L));
    EXPECT_EQ(ErrorInSteps(mpfr_exp, 0, 1), 0);
    EXPECT_NEAR(ErrorInSteps(mpfr_exp, 0, std::nextafter(1.0L, 2.0L)), 1, 1e-9);
    // Every multiple stays below 2^63, the nearest value next to it.
    std::mt19937_64 random(1);
    for (int i = 0; i < 1000; ++i) EXPECT_LT(std::fabs(NearHalfPiMultiples(random)), 0x1p63L);
}

}  // namespace
}  // namespace calc::reference
