// The fast sine and cosine (core/extended/fast_trigonometry.h) against GNU MPFR: every result
// they give must be MPFR's at precision 64, and every approximation within the proven error
// bound of MPFR's at 256 bits; arguments in every binade of the domain, next to multiples of
// pi/2, the nearest of all (from calc87_reduction_worst_case), large ones and the hard cases
// next to a rounding boundary, where they must leave the result to MPFR. CALC87_TRIG_COUNT
// sets the random arguments per function (default 100000), CALC87_DIFF_SEED the sequence.

#include "core/extended/fast_trigonometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/extended/mpfr_extended.h"
#include "core/working_format.h"
#include "tests/differential/argument_families.h"
#include "tests/differential/differential_run.h"
#include "tests/differential/exact_reference.h"
#include "tests/differential/near_midpoint_arguments.h"
#include "tests/differential/reduction_constants.h"

namespace calc::reference {
namespace {

using trigonometry::Approximation;

std::string Shown(const ExtendedBits& b) {
    char text[40];
    std::snprintf(text, sizeof text, "%c%04x:%016llx", b.negative ? '-' : '+',
                  unsigned{b.biased_exponent}, static_cast<unsigned long long>(b.significand));
    return text;
}

struct Function {
    const char* name;
    std::optional<ExtendedBits> (*fast)(const ExtendedBits&);
    std::optional<Approximation> (*approximate)(const ExtendedBits&);
    MpfrFunction mpfr;
    Extended (*core)(Extended);
    std::optional<ExtendedBits> FastSineAndCosine::*half;  // of FastSinCos
};

const Function kSine{"sin",    FastSine,  trigonometry::ApproximateSine,
                     mpfr_sin, calc::Sin, &FastSineAndCosine::sine};
const Function kCosine{"cos",    FastCosine, trigonometry::ApproximateCosine,
                       mpfr_cos, calc::Cos,  &FastSineAndCosine::cosine};

// The error of the approximation in units of its last place, against MPFR at 256 bits; the
// proof bounds it by 142 (docs/fast-trigonometry.md), below kErrorBound.
double ApproximationError(const Function& f, const ExtendedBits& x, const Approximation& y) {
    const Mpfr argument(x);
    Mpfr exact;
    f.mpfr(exact.get(), argument.get(), MPFR_RNDN);
    Mpfr approximate;
    SetUnsigned64(approximate.get(), static_cast<std::uint64_t>(y.significand >> 64));
    mpfr_mul_2ui(approximate.get(), approximate.get(), 64, MPFR_RNDN);
    Mpfr low;
    SetUnsigned64(low.get(), static_cast<std::uint64_t>(y.significand));
    mpfr_add(approximate.get(), approximate.get(), low.get(), MPFR_RNDN);
    if (y.negative) mpfr_neg(approximate.get(), approximate.get(), MPFR_RNDN);
    mpfr_mul_2si(exact.get(), exact.get(), 127 - y.exponent, MPFR_RNDN);
    mpfr_sub(exact.get(), exact.get(), approximate.get(), MPFR_RNDN);
    return std::fabs(mpfr_get_d(exact.get(), MPFR_RNDN));
}

constexpr double kProvenBound = 142;

// "" when f's fast path agrees with MPFR at x (or leaves it to MPFR, counted in `fallbacks`)
// and its approximation is within the proven bound.
std::string Check(const Function& f, const ExtendedBits& x, long& fallbacks) {
    const std::string shown = std::string(f.name) + "(" + Shown(x) + ")";
    const std::optional<Approximation> y = f.approximate(x);
    if (!y) return shown + ": no approximation";
    const double error = ApproximationError(f, x, *y);
    if (!(error <= kProvenBound)) return shown + ": error " + std::to_string(error) + " units";
    const std::optional<ExtendedBits> fast = f.fast(x);
    if (FastSinCos(x).*f.half != fast) return shown + ": FastSinCos differs";
    if (!fast) {
        ++fallbacks;
        return "";
    }
    const ExtendedBits want = RoundedToExtended(f.mpfr, x);
    return *fast == want ? "" : shown + ": expected " + Shown(want) + ", got " + Shown(*fast);
}

// ---- Random arguments ----

// Every binade of the domain, both signs.
ExtendedBits DomainBinades(Random& random) {
    return Negated(random, InBinade(random, BinadeFrom(random, -32, 62)));
}
// From 2^50 on, where the reduction takes the most bits of 2/pi.
ExtendedBits Large(Random& random) {
    return Negated(random, InBinade(random, BinadeFrom(random, 50, 62)));
}

struct Family {
    const char* name;
    ExtendedBits (*next)(Random&);
    int share;  // of ten
};
const Family kFamilies[] = {
    {"Binades", DomainBinades, 4}, {"NearHalfPi", NearHalfPiMultiples, 3}, {"Large", Large, 3}};

class FastTrigonometry : public ::testing::TestWithParam<Function> {};

TEST_P(FastTrigonometry, AgreesWithMpfrOnRandomArguments) {
    const Function& f = GetParam();
    const long count = EnvironmentNumber("CALC87_TRIG_COUNT", 100000);
    for (const Family& family : kFamilies) {
        Random random = Generator(std::string(f.name) + family.name);
        Mismatches mismatches;
        long fallbacks = 0;
        const long cases = count / 10 * family.share;
        for (long i = 0; i < cases; ++i) {
            const std::string mismatch = Check(f, family.next(random), fallbacks);
            if (!mismatch.empty()) mismatches.Report(mismatch);
        }
        EXPECT_EQ(mismatches.Count(), 0) << family.name << ", of " << cases;
        // A fallback is due about once in 2^55 arguments: many mean a wrong bound or test.
        EXPECT_LE(fallbacks, cases / 1000000) << family.name;
    }
}

// The arguments nearest a multiple of pi/2, from calc87_reduction_worst_case: the five of
// the smallest reduced argument (2^-68.86 to 2^-67.86 times pi/2) and the largest argument,
// with their neighbours.
TEST_P(FastTrigonometry, ReducesTheArgumentsNearestMultiplesOfHalfPi) {
    const Function& f = GetParam();
    const struct {
        std::uint64_t m;
        int e;  // x = m 2^e
    } nearest[] = {{0xfb3ab09a4ba1d149u, -15}, {0x8cfa9dccae6cf42cu, -54},
                   {0xfb3ab09a4ba1d149u, -14}, {0xb0171b0e337b83eau, -46},
                   {0xc90fdaa22168c235u, -62}, {0x98e37a2cfead529fu, -4}};
    Mismatches mismatches;
    for (const auto& n : nearest) {
        const ExtendedBits x{n.m, static_cast<std::uint16_t>(ExtendedBits::kBias + 63 + n.e),
                             false};
        for (const long steps : {-1L, 0L, 1L}) {
            for (const bool negative : {false, true}) {
                ExtendedBits argument = Stepped(x, steps);
                argument.negative = negative;
                long fallbacks = 0;
                const std::string mismatch = Check(f, argument, fallbacks);
                if (!mismatch.empty()) mismatches.Report(mismatch);
                EXPECT_EQ(fallbacks, 0) << Shown(argument);
            }
        }
    }
    EXPECT_EQ(mismatches.Count(), 0);
}

// The doubles next to a double halfway point that the keys' tests use.
TEST_P(FastTrigonometry, AgreesOnTheKeysHardArguments) {
    const Function& f = GetParam();
    Mismatches mismatches;
    long fallbacks = 0;
    for (const NearMidpointArgument& a : kNearMidpointArguments) {
        const std::string_view key = a.key;
        if (key != "sin(x)" && key != "cos(x)" && key != "tg(x)" && key != "ctg(x)") continue;
        const std::string mismatch = Check(f, BitsOf(Extended(a.x)), fallbacks);
        if (!mismatch.empty()) mismatches.Report(mismatch);
    }
    EXPECT_EQ(mismatches.Count(), 0);
    EXPECT_EQ(fallbacks, 0);
}

INSTANTIATE_TEST_SUITE_P(Functions, FastTrigonometry, ::testing::Values(kSine, kCosine),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Next to a rounding boundary ----

// x = c 2^binade where sin x = x - x^3/6 + ... or cos x = 1 - x^2/2 + ... lies within 2^-60
// of a step from the halfway point between two 80-bit values: c^3 = 6 (j + 1/2) 2^(-2 binade -
// 63) for the sine, c^2 = 2 j + 1 for the cosine below 2^-31. The fast path must leave them to
// MPFR, and the steps must still give MPFR's result.
std::vector<ExtendedBits> NearHalfwayArguments(const Function& f) {
    std::vector<ExtendedBits> arguments;
    const auto add = [&](int binade, double c_power, int power) {
        Mpfr c;
        mpfr_set_d(c.get(), c_power, MPFR_RNDN);
        mpfr_rootn_ui(c.get(), c.get(), static_cast<unsigned long>(power), MPFR_RNDN);
        mpfr_mul_2si(c.get(), c.get(), 63, MPFR_RNDN);
        mpfr_round(c.get(), c.get());
        arguments.push_back(ExtendedBits{GetUnsigned64(c.get()),
                                         static_cast<std::uint16_t>(ExtendedBits::kBias + binade),
                                         false});
    };
    if (f.mpfr == mpfr_sin) {
        add(-32, 6 * 0.5 * 2, 3);  // c^3 = 6 (j + 1/2) 2^(64 - 63)
        for (const double j : {0.5, 1.5, 2.5}) add(-31, 6 * j / 2, 3);
    } else {
        add(-32, 1, 2);
        add(-32, 3, 2);
    }
    return arguments;
}

TEST(FastTrigonometryNearHalfway, LeavesTheRoundingToMpfr) {
    for (const Function& f : {kSine, kCosine}) {
        for (const ExtendedBits& x : NearHalfwayArguments(f)) {
            SCOPED_TRACE(std::string(f.name) + "(" + Shown(x) + ")");
            const Mpfr argument(x);
            Mpfr exact;
            f.mpfr(exact.get(), argument.get(), MPFR_RNDN);
            ASSERT_LT(RoundToGrid(exact.get(), 64, -16445).from_halfway, 0x1p-56) << "not hard";
            const std::optional<Approximation> y = f.approximate(x);
            ASSERT_TRUE(y);
            EXPECT_LE(ApproximationError(f, x, *y), kProvenBound);
            EXPECT_FALSE(f.fast(x));
            EXPECT_FALSE(FastSinCos(x).*f.half);
            const ExtendedBits want = RoundedToExtended(f.mpfr, x);
            EXPECT_EQ(BitsOf(f.core(FromBits(x))), want);
            const SineAndCosine both = SinCos(FromBits(x));
            EXPECT_EQ(BitsOf(f.mpfr == mpfr_sin ? both.sine : both.cosine), want);
        }
    }
}

// The rounding test, next to the halfway point and at the carry into the next binade.
TEST(FastTrigonometryRounding, DecidesOnlyBeyondTheBound) {
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    constexpr std::uint64_t kBound = 256;
    const auto y = [](std::uint64_t high, std::uint64_t low) {
        return Approximation{UInt128(high) << 64 | UInt128(low), -2, true};
    };
    const struct {
        Approximation y;
        std::optional<ExtendedBits> want;
    } cases[] = {
        {y(0x8000000000000001u, kHalf + kBound + 1),
         ExtendedBits{0x8000000000000002u, ExtendedBits::kBias - 2, true}},
        {y(0x8000000000000001u, kHalf - kBound - 1),
         ExtendedBits{0x8000000000000001u, ExtendedBits::kBias - 2, true}},
        {y(0x8000000000000001u, 0), ExtendedBits{0x8000000000000001u, 16381, true}},
        {y(0x8000000000000001u, kHalf + kBound), std::nullopt},
        {y(0x8000000000000001u, kHalf - kBound), std::nullopt},
        {y(0x8000000000000001u, kHalf), std::nullopt},
        {y(~std::uint64_t{0}, ~std::uint64_t{0}),
         ExtendedBits{ExtendedBits::kIntegerBit, ExtendedBits::kBias - 1, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trigonometry::RoundedIfDecided(c.y, kBound), c.want);
    }
}

// Outside the domain the fast path gives nothing, and the steps give MPFR's result.
TEST(FastTrigonometryDomain, LeavesTheRestToMpfr) {
    const std::uint16_t bias = ExtendedBits::kBias;
    const ExtendedBits outside[] = {
        {0, 0, false},
        {0, 0, true},
        {1, 0, false},                                 // smallest subnormal
        {~std::uint64_t{0}, bias - 33, false},         // just below 2^-32
        {ExtendedBits::kIntegerBit, bias + 63, true},  // 2^63
        {0x4000000000000000u, bias + 10, false},       // unnormal
        {ExtendedBits::kIntegerBit, 0x7FFF, false},    // INF
        {0xC000000000000000u, 0x7FFF, true},           // NAN
    };
    for (const ExtendedBits& x : outside) {
        EXPECT_FALSE(FastSine(x)) << Shown(x);
        EXPECT_FALSE(FastCosine(x)) << Shown(x);
        EXPECT_FALSE(FastSinCos(x).sine || FastSinCos(x).cosine) << Shown(x);
    }
    const ExtendedBits inside[] = {
        {0xC000000000000000u, bias - 32, true},  // 1.5 x 2^-32
        {~std::uint64_t{0}, bias + 62, false},   // the largest below 2^63
    };
    for (const ExtendedBits& x : inside) {
        EXPECT_EQ(FastSine(x), RoundedToExtended(mpfr_sin, x)) << Shown(x);
        EXPECT_EQ(FastCosine(x), RoundedToExtended(mpfr_cos, x)) << Shown(x);
    }
}

// The committed constants are what MPFR writes today.
TEST(ReductionConstants, AreWhatMpfrWrites) {
    std::ifstream file(CALC87_SOURCE_DIR "/core/extended/reduction_constants.h");
    ASSERT_TRUE(file);
    std::stringstream committed;
    committed << file.rdbuf();
    EXPECT_EQ(committed.str(), ReductionConstantsHeader());
}

}  // namespace
}  // namespace calc::reference
