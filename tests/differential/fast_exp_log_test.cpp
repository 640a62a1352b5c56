// The fixed-point e^x and ln x (core/extended/fast_exp_log.h) against GNU MPFR at 256 bits:
// every approximation within its stated error bound, every decided rounding the nearest
// 80-bit value, the domain's edges handed to MPFR, and the generated tables what the
// generator writes today. CALC87_FAST_COUNT sets the random arguments per function (default
// 100000); CALC87_DIFF_SEED varies them.

#include "core/extended/fast_exp_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "core/extended/fixed_point.h"
#include "core/working_format.h"
#include "tests/differential/differential_run.h"
#include "tests/differential/exact_reference.h"
#include "tests/differential/exp_log_tables_text.h"

namespace calc::reference {
namespace {

using Random = std::mt19937_64;

long CaseCount() { return EnvironmentNumber("CALC87_FAST_COUNT", 100000); }

void SetUnsigned128(mpfr_ptr out, UInt128 n) {
    Mpfr low;
    SetUnsigned64(out, fixed_point::High(n));
    mpfr_mul_2ui(out, out, 64, MPFR_RNDN);
    SetUnsigned64(low.get(), fixed_point::Low(n));
    mpfr_add(out, out, low.get(), MPFR_RNDN);
}

// ---- The fixed-point primitives ----

std::uint64_t RandomWord(Random& random) {
    switch (random() % 4) {
        case 0:
            return ~std::uint64_t{0};
        case 1:
            return std::uint64_t{1} << (random() % 64);
        default:
            return random() >> (random() % 64);
    }
}

TEST(FixedPoint, MultiplyHighIsTheExactFloor) {
    Random random(128);
    for (int i = 0; i < 20000; ++i) {
        const UInt128 a = fixed_point::Join(RandomWord(random), RandomWord(random));
        const UInt128 b = fixed_point::Join(RandomWord(random), RandomWord(random));
        Mpfr exact;
        Mpfr factor;
        SetUnsigned128(exact.get(), a);
        SetUnsigned128(factor.get(), b);
        mpfr_mul(exact.get(), exact.get(), factor.get(), MPFR_RNDN);  // exact at 256 bits
        mpfr_div_2ui(exact.get(), exact.get(), 128, MPFR_RNDN);
        mpfr_floor(exact.get(), exact.get());
        Mpfr got;
        SetUnsigned128(got.get(), fixed_point::MultiplyHigh(a, b));
        ASSERT_TRUE(mpfr_equal_p(exact.get(), got.get()))
            << std::hex << fixed_point::High(a) << ":" << fixed_point::Low(a) << " x "
            << fixed_point::High(b) << ":" << fixed_point::Low(b);
    }
}

TEST(FixedPoint, RoundsOnlyWhatTheErrorDecides) {
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    constexpr std::uint64_t kTop = 0x8000000000000005u;
    constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
    struct Case {
        std::uint64_t high;
        std::uint64_t fraction;
        std::uint64_t error;
        std::optional<fixed_point::RoundedSignificand> want;
    };
    const Case cases[] = {
        {kTop, 100, 100, fixed_point::RoundedSignificand{kTop, false}},
        {kTop, 99, 100, std::nullopt},  // might lie below the value itself: the binade's edge
        {kTop, kHalf - 101, 100, fixed_point::RoundedSignificand{kTop, false}},
        {kTop, kHalf - 100, 100, std::nullopt},
        {kTop, kHalf, 0, std::nullopt},  // a tie is never decided
        {kTop, kHalf + 100, 100, std::nullopt},
        {kTop, kHalf + 101, 100, fixed_point::RoundedSignificand{kTop + 1, false}},
        {kTop, kAllOnes - 100, 100, fixed_point::RoundedSignificand{kTop + 1, false}},
        {kTop, kAllOnes - 99, 100, std::nullopt},
        {kAllOnes, kHalf + 1, 0, fixed_point::RoundedSignificand{kHalf, true}},
        {kAllOnes, kHalf - 1, 0, fixed_point::RoundedSignificand{kAllOnes, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fraction) + " +- " + std::to_string(c.error));
        const auto got =
            fixed_point::RoundIfDecided(fixed_point::Join(c.high, c.fraction), c.error);
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) {
            EXPECT_EQ(got->significand, c.want->significand);
            EXPECT_EQ(got->carried, c.want->carried);
        }
    }
}

// ---- The tables ----

TEST(ExpLogTables, AreWhatTheGeneratorWrites) {
    std::ifstream file(CALC87_SOURCE_DIR "/core/extended/exp_log_tables.h");
    ASSERT_TRUE(file) << "no core/extended/exp_log_tables.h";
    std::stringstream committed;
    committed << file.rdbuf();
    EXPECT_TRUE(committed.str() == ExpLogTablesText())
        << "regenerate it with calc87_exp_log_tables_writer";
}

// ---- The functions on random arguments ----

ExtendedBits InBinade(Random& random, int binade, bool negative) {
    return ExtendedBits{random() | ExtendedBits::kIntegerBit,
                        static_cast<std::uint16_t>(ExtendedBits::kBias + binade), negative};
}

// Both signs, every binade of the fast domain, 2^-64 up to the ends of the normal results.
ExtendedBits ExpArgument(Random& random) {
    for (;;) {
        const int binade = std::uniform_int_distribution<int>(-64, 13)(random);
        const ExtendedBits x = InBinade(random, binade, (random() & 1) != 0);
        if (FromBits(x) <= 11356 && FromBits(x) >= -11355) return x;
    }
}

// Every binade; the two near 1, with their fold at sqrt(2); 1 +- d for d from 2^-64 up.
ExtendedBits LnArgument(Random& random) {
    switch (random() % 3) {
        case 0:
            return InBinade(random, std::uniform_int_distribution<int>(-16382, 16383)(random),
                            false);
        case 1:
            return InBinade(random, static_cast<int>(random() % 2) - 1, false);
        default: {
            const int binade = std::uniform_int_distribution<int>(-64, -2)(random);
            const Extended d = FromBits(InBinade(random, binade, false));
            return BitsOf((random() & 1) != 0 ? 1 + d : 1 - d);
        }
    }
}

struct FastFunction {
    const char* name;
    std::optional<FixedPointApproximation> (*approximation)(const ExtendedBits&);
    std::optional<ExtendedBits> (*fast)(const ExtendedBits&);
    MpfrFunction reference;
    ExtendedBits (*next)(Random&);
};

void PrintTo(const FastFunction& f, std::ostream* out) { *out << f.name; }

// "" when the approximation lies within its bound of the exact f(x), in units of its last
// place; the error as a fraction of the bound goes to `largest` if it is the largest yet.
std::string CheckBound(const FastFunction& f, const ExtendedBits& x, mpfr_srcptr exact_value,
                       const FixedPointApproximation& a, double& largest) {
    Mpfr exact;
    mpfr_set(exact.get(), exact_value, MPFR_RNDN);
    Mpfr difference;
    SetUnsigned128(difference.get(), a.significand);
    if (a.negative) mpfr_neg(difference.get(), difference.get(), MPFR_RNDN);
    mpfr_mul_2si(exact.get(), exact.get(), 127 - a.exponent, MPFR_RNDN);
    mpfr_sub(difference.get(), difference.get(), exact.get(), MPFR_RNDN);
    mpfr_abs(difference.get(), difference.get(), MPFR_RNDN);
    largest =
        std::max(largest, mpfr_get_d(difference.get(), MPFR_RNDU) / static_cast<double>(a.error));
    Mpfr bound;
    SetUnsigned64(bound.get(), a.error);
    if (mpfr_less_p(difference.get(), bound.get())) return "";
    return std::string(f.name) + "(" + Shown(x) + ") off by " +
           std::to_string(mpfr_get_d(difference.get(), MPFR_RNDN)) + " units, bound " +
           std::to_string(a.error);
}

class FastDifferential : public ::testing::TestWithParam<FastFunction> {};

TEST_P(FastDifferential, WithinTheBoundAndCorrectlyRounded) {
    const FastFunction& f = GetParam();
    Random random = Generator(f.name);
    Mismatches mismatches;
    const long count = CaseCount();
    long undecided = 0;
    double largest_error = 0;
    for (long i = 0; i < count; ++i) {
        const ExtendedBits x = f.next(random);
        const auto approximation = f.approximation(x);
        ASSERT_TRUE(approximation.has_value()) << Shown(x) << " is in the fast domain";
        const Mpfr argument(x);
        Mpfr exact;
        f.reference(exact.get(), argument.get(), MPFR_RNDN);
        const std::string outside = CheckBound(f, x, exact.get(), *approximation, largest_error);
        if (!outside.empty()) mismatches.Report(outside);
        const auto fast = f.fast(x);
        if (!fast) {
            ++undecided;
            continue;
        }
        const ExtendedBits want = NearestExtended(exact.get());
        if (*fast != want) {
            mismatches.Report(std::string(f.name) + "(" + Shown(x) + "): expected " + Shown(want) +
                              ", got " + Shown(*fast));
        }
    }
    EXPECT_EQ(mismatches.Count(), 0) << "of " << count << " arguments";
    std::printf("%s: %ld of %ld arguments left to MPFR; largest error %.3g of the bound\n", f.name,
                undecided, count, largest_error);
}

INSTANTIATE_TEST_SUITE_P(
    Functions, FastDifferential,
    ::testing::Values(FastFunction{"Exp", ExpApproximation, FastExp, mpfr_exp, ExpArgument},
                      FastFunction{"Ln", LnApproximation, FastLn, mpfr_log, LnArgument}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The domain's edges ----

constexpr std::uint16_t kBias = ExtendedBits::kBias;
constexpr std::uint64_t kOne = ExtendedBits::kIntegerBit;

// Outside the domain where the bound is proven: the caller must ask MPFR.
TEST(FastExpLog, LeavesTheSpecialArgumentsToMpfr) {
    const ExtendedBits inf{kOne, 0x7FFF, false};
    const ExtendedBits nan = kDefaultNaN;
    const ExtendedBits zero{0, 0, false};
    const ExtendedBits subnormal{0x123456, 0, false};
    const ExtendedBits unnormal{0x123456, kBias, false};
    for (const ExtendedBits& x :
         {inf, nan, zero, subnormal, unnormal,
          // e^x: |x| below 2^-64; past 11356 and below -11355.
          ExtendedBits{~std::uint64_t{0}, kBias - 65, false},
          ExtendedBits{~std::uint64_t{0}, kBias - 65, true},
          BitsOf(Extended{11356} + Extended{0x1p-50}), BitsOf(Extended{-11355} - Extended{0x1p-50}),
          BitsOf(12000), BitsOf(-12000), ExtendedBits{kOne, kBias + 14, false}}) {
        EXPECT_FALSE(ExpApproximation(x).has_value()) << Shown(x);
    }
    for (const ExtendedBits& x : {inf, nan, zero, subnormal, unnormal, BitsOf(1), BitsOf(-2),
                                  ExtendedBits{kOne, 1, true}}) {
        EXPECT_FALSE(LnApproximation(x).has_value()) << Shown(x);
    }
    // Just inside.
    for (const ExtendedBits& x :
         {BitsOf(11356), BitsOf(-11355), ExtendedBits{kOne, kBias - 64, false}}) {
        EXPECT_TRUE(ExpApproximation(x).has_value()) << Shown(x);
    }
    for (const ExtendedBits& x :
         {ExtendedBits{kOne, 1, false}, ExtendedBits{~std::uint64_t{0}, 0x7FFE, false}}) {
        EXPECT_TRUE(LnApproximation(x).has_value()) << Shown(x);
    }
}

// Where the result lies too near a halfway point for the bound, the fast path gives nothing
// and the step still gives the nearest value, from MPFR.
TEST(FastExpLog, HandsTheHardCasesToMpfr) {
    struct Case {
        const char* name;
        ExtendedBits x;
        std::optional<ExtendedBits> (*fast)(const ExtendedBits&);
        Extended (*step)(Extended);
        MpfrFunction reference;
    };
    const Case cases[] = {
        // e^x has 75 equal bits after its rounding bit.
        {"Exp", ExtendedBits{0xB12D63DFD2A55D39u, kBias - 14, true}, FastExp, Exp, mpfr_exp},
        // ln(1 + 2^-63) = 2^-63 - 2^-127 + 2^-190 / 3: an 80-bit value, and beyond it a
        // third of 2^-63 of a step.
        {"Ln", ExtendedBits{kOne | 1, kBias, false}, FastLn, Ln, mpfr_log},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "(" + Shown(c.x) + ")");
        EXPECT_FALSE(c.fast(c.x).has_value());
        EXPECT_EQ(BitsOf(c.step(FromBits(c.x))), CorrectlyRounded(c.reference, c.x));
    }
}

// The exact results, the ends of the range and the values next to the fold and to 1, through
// the working format's steps.
TEST(FastExpLog, StepsKeepTheirExactAndEdgeResults) {
    EXPECT_EQ(BitsOf(Exp(0)), BitsOf(1));
    EXPECT_EQ(BitsOf(Exp(-0.0)), BitsOf(1));
    EXPECT_EQ(BitsOf(Ln(1)), BitsOf(0));
    const ExtendedBits sqrt2{0xB504F333F9DE6484u, kBias, false};
    for (const ExtendedBits& x :
         {sqrt2, ExtendedBits{sqrt2.significand - 1, kBias, false},
          ExtendedBits{sqrt2.significand, kBias - 1, false},
          ExtendedBits{~std::uint64_t{0}, kBias - 1, false}, ExtendedBits{kOne + 1, kBias, false},
          ExtendedBits{kOne, kBias + 1, false}, ExtendedBits{kOne, 1, false},
          ExtendedBits{~std::uint64_t{0}, 0x7FFE, false}}) {
        EXPECT_EQ(BitsOf(Ln(FromBits(x))), CorrectlyRounded(mpfr_log, x)) << Shown(x);
    }
    for (const Extended x :
         {Extended{11356}, Extended{-11355}, Extended{1}, Extended{-1}, Extended{0x1p-64},
          Extended{-0x1p-64}, Extended{0x1p-10}, Extended{-0x1p-10}}) {
        EXPECT_EQ(BitsOf(Exp(x)), CorrectlyRounded(mpfr_exp, BitsOf(x))) << Shown(BitsOf(x));
    }
}

}  // namespace
}  // namespace calc::reference
