// sin, cos, ln and e^x against GNU MPFR at 256 bits, rounded by the test's own code: every
// result must be the nearest 80-bit value, 0 ulp, on random arguments in every binade, next to
// multiples of pi/2 and at the ends of e^x's range; then the keys built on them, on arguments
// whose result lies next to the halfway point between two doubles, where the register shows
// any error. A class is one function on one family of arguments. CALC87_MATH_COUNT sets the
// cases per class (default 10000) and CALC87_DIFF_SEED varies the random sequence.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "core/calculator.h"
#include "core/faults.h"
#include "core/number_text.h"
#include "core/working_format.h"
#include "tests/differential/argument_families.h"
#include "tests/differential/differential_run.h"
#include "tests/differential/exact_reference.h"
#include "tests/differential/near_midpoint_arguments.h"

namespace calc::reference {
namespace {

long CaseCount() { return EnvironmentNumber("CALC87_MATH_COUNT", 10000); }

// ---- Arguments ----

// Every binade from 2^-30 to the last below 2^63, from where the keys give +0.
ExtendedBits TrigonometricBinades(Random& random) {
    return Negated(random, InBinade(random, BinadeFrom(random, -30, 62)));
}

ExtendedBits PositiveBinades(Random& random) {
    return InBinade(random, BinadeFrom(random, -30, 62));
}

// ln of an 80-bit value, rounded.
ExtendedBits LnOf(const ExtendedBits& x) { return CorrectlyRounded(mpfr_log, x); }

const ExtendedBits kLargest{~std::uint64_t{0}, 0x7FFE, false};
const ExtendedBits kSmallestNormal{ExtendedBits::kIntegerBit, 1, false};
const ExtendedBits kSmallestSubnormal{1, 0, false};

// The two ends of e^x's range: ln of the largest value, past which EOverflow, and ln of the
// smallest subnormal, past which 0, and the subnormal results between ln of the smallest
// normal and there. All three lie in [2^13, 2^14) in magnitude, where one step is 2^-50.
ExtendedBits ExpRangeEnds(Random& random) {
    static const ExtendedBits overflow_edge = LnOf(kLargest);
    static const ExtendedBits underflow_edge = LnOf(kSmallestSubnormal);
    static const ExtendedBits subnormal_edge = LnOf(kSmallestNormal);
    const int steps = std::uniform_int_distribution<int>(-1 << 20, 1 << 20)(random);
    switch (random() % 3) {
        case 0:
            return Stepped(overflow_edge, steps);
        case 1:
            return Stepped(underflow_edge, steps);
        default: {
            ExtendedBits x = subnormal_edge;
            x.significand = std::uniform_int_distribution<std::uint64_t>(
                subnormal_edge.significand, underflow_edge.significand)(random);
            return x;
        }
    }
}

// 1 + d and 1 - d for d from 2^-64 to 1/2, where ln x nears zero.
ExtendedBits NearOne(Random& random) {
    const Extended d = FromBits(InBinade(random, BinadeFrom(random, -64, -2)));
    return BitsOf(random() & 1 ? 1 + d : 1 - d);
}

// Both signs, every binade from 2^-30 up to the ends of the finite range.
ExtendedBits ExpBinades(Random& random) {
    static const Extended overflow_edge = FromBits(LnOf(kLargest));
    static const Extended underflow_edge = FromBits(LnOf(kSmallestSubnormal));
    for (;;) {
        const ExtendedBits x = Negated(random, InBinade(random, BinadeFrom(random, -30, 13)));
        if (FromBits(x) < overflow_edge && FromBits(x) > underflow_edge) return x;
    }
}

// ---- The classes ----

struct MathClass {
    const char* name;
    Extended (*core)(Extended);
    MpfrFunction reference;
    ExtendedBits (*next)(Random&);
};

void PrintTo(const MathClass& c, std::ostream* out) { *out << c.name; }

// The two halves of SinCos, which tg(x) and ctg(x) use.
Extended SineOfSinCos(Extended x) { return SinCos(x).sine; }
Extended CosineOfSinCos(Extended x) { return SinCos(x).cosine; }

// "" when the core gives the correctly rounded value of f(x), or EOverflow for INF.
std::string CheckStep(const MathClass& c, const ExtendedBits& x) {
    const ExtendedBits want = CorrectlyRounded(c.reference, x);
    const std::string shown = std::string(c.name) + "(" + Shown(x) + "): expected " + Shown(want);
    const bool want_overflow = want.biased_exponent == 0x7FFF;
    try {
        const ExtendedBits got = BitsOf(c.core(FromBits(x)));
        return got == want && !want_overflow ? "" : shown + ", got " + Shown(got);
    } catch (const EOverflow&) {
        return want_overflow ? "" : shown + ", got EOverflow";
    }
}

class MathDifferential : public ::testing::TestWithParam<MathClass> {};

TEST_P(MathDifferential, CorrectlyRounded) {
    const MathClass& c = GetParam();
    Random random = Generator(c.name);
    Mismatches mismatches;
    const long count = CaseCount();
    for (long i = 0; i < count; ++i) {
        const std::string mismatch = CheckStep(c, c.next(random));
        if (!mismatch.empty()) mismatches.Report(mismatch);
    }
    EXPECT_EQ(mismatches.Count(), 0) << "of " << count << " arguments";
}

INSTANTIATE_TEST_SUITE_P(
    Classes, MathDifferential,
    ::testing::Values(
        MathClass{"SinBinades", calc::Sin, mpfr_sin, TrigonometricBinades},
        MathClass{"SinNearHalfPi", calc::Sin, mpfr_sin, NearHalfPiMultiples},
        MathClass{"CosBinades", calc::Cos, mpfr_cos, TrigonometricBinades},
        MathClass{"CosNearHalfPi", calc::Cos, mpfr_cos, NearHalfPiMultiples},
        MathClass{"SinCosSineNearHalfPi", SineOfSinCos, mpfr_sin, NearHalfPiMultiples},
        MathClass{"SinCosCosineNearHalfPi", CosineOfSinCos, mpfr_cos, NearHalfPiMultiples},
        MathClass{"LnBinades", calc::Ln, mpfr_log, PositiveBinades},
        MathClass{"LnNearOne", calc::Ln, mpfr_log, NearOne},
        MathClass{"ExpBinades", calc::Exp, mpfr_exp, ExpBinades},
        MathClass{"ExpRangeEnds", calc::Exp, mpfr_exp, ExpRangeEnds}),
    [](const auto& info) { return std::string(info.param.name); });

// The hardest exponential argument of the format: after its rounding bit, e^x has 75 equal
// bits, so only a result exact to about 2^-140 rounds it right. Subnormal results and their
// ties, and the ends of the range, as fixed cases.
TEST(MathSteps, HardCases) {
    const ExtendedBits hardest{0xB12D63DFD2A55D39u, ExtendedBits::kBias - 14, true};
    {
        const Mpfr argument(hardest);
        Mpfr exact;
        mpfr_exp(exact.get(), argument.get(), MPFR_RNDN);
        const GridRounding r = RoundToGrid(exact.get(), 64, -16445);
        EXPECT_LT(std::fmin(r.from_halfway, 0.5 - r.from_halfway), 0x1p-75) << "not that hard";
    }
    const MathClass exp{"Exp", calc::Exp, mpfr_exp, nullptr};
    const MathClass sin{"Sin", calc::Sin, mpfr_sin, nullptr};
    const MathClass sin_cos{"SinCos", SineOfSinCos, mpfr_sin, nullptr};
    for (const ExtendedBits& x :
         {hardest, Stepped(LnOf(kLargest), 1), LnOf(kLargest), LnOf(kSmallestSubnormal),
          Stepped(LnOf(kSmallestSubnormal), 1), LnOf(kSmallestNormal)}) {
        EXPECT_EQ(CheckStep(exp, x), "");
    }
    // sin x rounds to x for tiny x, on the subnormals' coarser grid too.
    for (const ExtendedBits& x :
         {kSmallestSubnormal, ExtendedBits{0x5555u, 0, true}, kSmallestNormal,
          ExtendedBits{0x8000000000000001u, 16383 - 40, false}}) {
        EXPECT_EQ(CheckStep(sin, x), "");
        EXPECT_EQ(CheckStep(sin_cos, x), "");
    }
}

// The judge itself, on values known by other means.
TEST(MathReference, KnowsTheRangeAndTheRounding) {
    EXPECT_EQ(CorrectlyRounded(mpfr_exp, ExtendedBits{ExtendedBits::kIntegerBit, 16383, false}),
              (ExtendedBits{0xADF85458A2BB4A9Bu, 16384, false}));  // e
    EXPECT_EQ(CorrectlyRounded(mpfr_exp, BitsOf(12000)).biased_exponent, 0x7FFF);
    EXPECT_EQ(CorrectlyRounded(mpfr_exp, BitsOf(-12000)), (ExtendedBits{0, 0, false}));
    // e^(ln of the smallest subnormal) rounds to that subnormal, not to a 64-bit value.
    EXPECT_EQ(CorrectlyRounded(mpfr_exp, LnOf(kSmallestSubnormal)), kSmallestSubnormal);
    EXPECT_EQ(LnOf(BitsOf(2)), (ExtendedBits{0xB17217F7D1CF79ACu, 16382, false}));
    // Ties to even on both grids, and the carry into the next binade.
    Mpfr tie(ExtendedBits{0xFFFFFFFFFFFFFFFFu, 16383, false});
    mpfr_add_d(tie.get(), tie.get(), 0x1p-64, MPFR_RNDN);  // halfway to 2
    EXPECT_EQ(NearestExtended(tie.get(), true),
              (ExtendedBits{ExtendedBits::kIntegerBit, 16384, false}));
    const Mpfr three_subnormal_steps(ExtendedBits{3, 0, false});
    Mpfr half;
    mpfr_div_2ui(half.get(), three_subnormal_steps.get(), 1, MPFR_RNDN);
    EXPECT_EQ(NearestExtended(half.get(), true), (ExtendedBits{2, 0, false}));
    const Mpfr double_tie(ExtendedBits{0x8000000000000400u, 16383, false});  // 1 + 2^-53
    EXPECT_EQ(NearestDouble(double_tie.get(), true), 1.0);
    const Mpfr double_tie_up(ExtendedBits{0x8000000000000C00u, 16383, false});  // 1 + 3 x 2^-53
    EXPECT_EQ(NearestDouble(double_tie_up.get(), true), 1 + 0x1p-51);
    // Every multiple stays below 2^63, the nearest value next to it.
    Random random(1);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LT(std::fabs(static_cast<double>(FromBits(NearHalfPiMultiples(random)))), 0x1p63);
    }
}

// ---- The keys next to a double halfway point ----

// The exact decimal expansion of x, which every reading turns back into x.
std::string ExactText(double x) {
    char text[1100];
    const auto end =
        std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 1074);
    return std::string(text, end.ptr);
}

// Each key on arguments whose last step's exact result lies within a quarter of an 80-bit
// step of a double halfway point (near_midpoint_arguments.h): there the correctly rounded step
// is the halfway point itself and the store rounds it to even, while a step one off either
// way lands elsewhere for at least one of the two.
TEST(KeysNearDoubleHalfway, StoreTheCorrectlyRoundedChain) {
    Mismatches mismatches;
    for (const NearMidpointArgument& a : kNearMidpointArguments) {
        const std::string text = ExactText(a.x);
        ASSERT_EQ(static_cast<double>(ParseNumber(text, '.')), a.x) << text;
        Mpfr last;
        KeyLastStep(a.key, a.x, last.get());
        ASSERT_LT(ExtendedStepsFromDoubleHalfway(last.get()), 0.25) << a.key << " " << text;
        TextDisplay display(text);
        Calculator calculator(display);
        calculator.Press(a.key);
        const double want = KeyRegister(a.key, a.x);
        const double got = calculator.Registers().ResultValue;
        if (std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(want)) {
            char shown[160];
            std::snprintf(shown, sizeof shown, "%s(%a): expected %a, got %a", a.key, a.x, want,
                          got);
            mismatches.Report(shown);
        }
    }
    EXPECT_EQ(mismatches.Count(), 0) << "of " << std::size(kNearMidpointArguments) << " presses";
}

}  // namespace
}  // namespace calc::reference
