/*
 * Tests the working-format steps the calculator computes with. It checks which inputs make
 * division, logarithm, root, exponential, truncation and the register store raise which fault, how
 * a store rounds to double, and exact values at large arguments. Two tests check that the steps
 * leave shared state as they found it: MPFR's exponent range and flags, and the floating-point
 * exception flags, which FloatingPointScope restores even when a step throws.
 */
#include "core/working_format.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "core/faults.h"
#include "extended_values.h"
#include "fault_name.h"

namespace calc {
namespace {

using testing::FaultOf;
using testing::SameValue;

// A register value no step computes, compared bit for bit: a stray store of any number,
// +0 and -0 included, shows.
constexpr std::uint64_t kSentinelBits = 0x7ff8'0000'c0de'0087;

TEST(WorkingFormat, FaultConditions) {
    // The register is captured by reference in the store cases and reset to a sentinel before each
    // case, so every case, store or not, shows whether a number reached it.
    double reg = 0;
    // 1 / -0 still counts as division by zero, while sqrt -0 and e^-12000 raise nothing.
    // Truncation accepts -2^63 but not 2^63. 2^1024 - 2^970, halfway between DBL_MAX and 2^1024,
    // rounds to even upward and overflows on store.
    const struct {
        const char* name;
        std::function<void()> step;
        const char* fault;
    } cases[] = {
        {"1 / 0", [] { CheckedDivide(1, 0); }, "EZeroDivide"},
        {"-1 / 0", [] { CheckedDivide(-1, 0); }, "EZeroDivide"},
        {"1 / -0", [] { CheckedDivide(1, -0.0); }, "EZeroDivide"},
        {"0 / 0", [] { CheckedDivide(0, 0); }, "EInvalidOp"},
        {"0 / 5", [] { CheckedDivide(0, 5); }, ""},
        {"ln 0", [] { calc::Ln(0); }, "EZeroDivide"},
        {"ln -0", [] { calc::Ln(-0.0); }, "EZeroDivide"},
        {"ln -1", [] { calc::Ln(-1); }, "EInvalidOp"},
        {"sqrt -1", [] { calc::Sqrt(-1); }, "EInvalidOp"},
        {"sqrt -0", [] { calc::Sqrt(-0.0); }, ""},
        {"e^12000", [] { calc::Exp(12000); }, "EOverflow"},
        {"e^-12000", [] { calc::Exp(-12000); }, ""},
        {"trunc 1E19", [] { TruncateToInt64(1e19); }, "EInvalidOp"},
        {"trunc -1E19", [] { TruncateToInt64(-1e19); }, "EInvalidOp"},
        {"trunc 2^63", [] { TruncateToInt64(0x1p63); }, "EInvalidOp"},
        {"trunc -2^63", [] { TruncateToInt64(-0x1p63); }, ""},
        {"store 1E308 x 10", [&] { StoreRegister(reg, Extended{1e308} * 10); }, "EOverflow"},
        {"store -1E308 x 10", [&] { StoreRegister(reg, Extended{-1e308} * 10); }, "EOverflow"},
        {"store 2^1024 - 2^970",
         [&] { StoreRegister(reg, Extended{0x1.fffffffffffffp1023} + 0x1p970); }, "EOverflow"},
        {"store e^710", [&] { StoreRegister(reg, calc::Exp(710)); }, "EOverflow"},
        {"store 1E400", [&] { StoreRegister(reg, Extended{1e200} * 1e200); }, "EOverflow"},
    };
    for (const auto& c : cases) {
        reg = std::bit_cast<double>(kSentinelBits);
        // An empty expected name means the step must raise nothing.
        EXPECT_EQ(FaultOf(c.step), c.fault) << c.name;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(reg), kSentinelBits)
            << c.name << ": an overflowing store leaves the register alone";
    }
}

TEST(Faults, FixedMessages) {
    EXPECT_EQ(EInvalidOp().Message(), "Invalid floating point operation");
    EXPECT_EQ(EZeroDivide().Message(), "Floating point division by zero");
    EXPECT_EQ(EOverflow().Message(), "Floating point overflow");
    // The text goes into the message verbatim, so %s is not treated as a format.
    EXPECT_EQ(ConversionError("%s'").Message(), "'%s'' is not a valid floating point value");
}

TEST(WorkingFormat, RegisterStoreRounding) {
    // The first store lies just below the halfway point that overflows in FaultConditions, so it
    // rounds down to DBL_MAX instead of faulting.
    double reg = 7;
    // One step below 2^1024 - 2^970.
    StoreRegister(reg, FromBits({0xFFFFFFFFFFFFFBFFu, ExtendedBits::kBias + 1023, false}));
    EXPECT_EQ(reg, DBL_MAX);
    // 1E-400 is below every double, so it stores as 0 with no fault, and its negative becomes -0;
    // 1E-310 is a subnormal double and keeps its value.
    StoreRegister(reg, Extended{1e-200} * 1e-200);
    EXPECT_EQ(reg, 0.0);
    StoreRegister(reg, Extended{1e-300} / 1e10);
    EXPECT_EQ(reg, 1e-310);
    StoreRegister(reg, -Extended{1e-200} * 1e-200);
    EXPECT_TRUE(reg == 0.0 && std::signbit(reg));
    StoreRegister(reg, 1 + Extended{0x1p-53});  // a tie: to even
    EXPECT_EQ(reg, 1.0);
    // e^709 lies just under DBL_MAX; the tolerance 1E293 is about one part in 10^15 of it.
    StoreRegister(reg, calc::Exp(709));
    EXPECT_NEAR(reg, 8.218407461554972e307, 1e293);
}

TEST(WorkingFormat, PrimitiveSteps) {
    EXPECT_TRUE(SameValue(calc::Sqrt(-0.0), -0.0));
    EXPECT_EQ(calc::Sqrt(4), 2);
    // Arguments of magnitude 2^63 and above give 0 for both sine and cosine; 9E18, just below
    // 2^63, is reduced in full in the next test.
    for (Extended big : {Extended{0x1p63}, Extended{-0x1p63}, Extended{1e19}, Extended{1e300}}) {
        EXPECT_TRUE(SameValue(calc::Sin(big), 0));
        EXPECT_TRUE(SameValue(calc::Cos(big), 0));
        EXPECT_TRUE(SameValue(SinCos(big).sine, 0) && SameValue(SinCos(big).cosine, 0));
    }
    EXPECT_EQ(calc::Cos(0), 1);
    EXPECT_EQ(calc::Exp(0), 1);
    EXPECT_TRUE(SameValue(calc::Exp(1), FromBits({0xADF85458A2BB4A9Bu, 16384, false})));  // e
    EXPECT_TRUE(SameValue(calc::Ln(1), 0));
    EXPECT_TRUE(SameValue(calc::Ln(2), FromBits({0xB17217F7D1CF79ACu, 16382, false})));  // ln 2
    EXPECT_TRUE(SameValue(LnTen(), FromBits({0x935D8DDDAAA8AC17u, 16384, false})));      // ln 10
    // -2^63 is the one value of that magnitude that int64 holds; -5.9 truncates toward zero to -5.
    EXPECT_EQ(TruncateToInt64(-0x1p63), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(TruncateToInt64(-5.9), -5);
}

// The correctly rounded values (GNU MPFR at 256 bits): the large arguments where the
// processor's own reduction and exponential lose digits. tests/differential covers the rest.
TEST(WorkingFormat, TranscendentalStepsCorrectlyRounded) {
    const struct {
        const char* name;
        Extended got;
        Extended want;
    } cases[] = {
        {"sin 9E18", calc::Sin(9e18),
         FromBits({0xF6C9B4B3261A2B47u, 16381, true})},  // -0.482007643574480529
        {"cos 9E18", calc::Cos(9e18), FromBits({0xE04C7B32FD17BEB5u, 16382, false})},
        {"sin -9E18", calc::Sin(-9e18), FromBits({0xF6C9B4B3261A2B47u, 16381, false})},
        {"sin 1E18", calc::Sin(1e18), FromBits({0xFE333CC682E96D39u, 16382, true})},
        {"sin 1E10", calc::Sin(1e10), FromBits({0xF99A63C4B5271A66u, 16381, true})},
        {"sin 355", calc::Sin(355),
         FromBits({0xFCDE8183E8EF14EDu, 16367, true})},  // 355/113 is close to pi
        {"cos 123456789", calc::Cos(123456789), FromBits({0x8FA03BE48AC4F64Au, 16380, false})},
        {"e^11000", calc::Exp(11000), FromBits({0xC838961A26B2ADDAu, 32252, false})},
        {"e^-11000", calc::Exp(-11000), FromBits({0xA3A8BC537A427C0Fu, 513, false})},
        {"e^700,5", calc::Exp(700.5), FromBits({0xC312E3EA7AB61399u, 17393, false})},
        {"e^50,25", calc::Exp(50.25), FromBits({0xB472412792F316F2u, 16455, false})},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SameValue(c.got, c.want))
            << c.name << ": got " << std::hexfloat << static_cast<long double>(c.got);
    }
}

// MPFR's exponent range and flags are its thread's state: the steps put back what they found.
TEST(WorkingFormat, StepsLeaveMpfrStateAlone) {
    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    // These settings are a narrow range and a raised division-by-zero flag that no step would
    // choose. A step that set its own range or cleared flags without restoring them would change
    // them.
    mpfr_set_emin(-100);
    mpfr_set_emax(100);
    mpfr_clear_flags();
    mpfr_set_divby0();
    calc::Exp(-12000);  // underflows in the 80-bit range
    calc::Sin(testing::kSmallestSubnormal);
    calc::Ln(3);
    EXPECT_EQ(mpfr_get_emin(), -100);
    EXPECT_EQ(mpfr_get_emax(), 100);
    EXPECT_EQ(mpfr_flags_save(), MPFR_FLAGS_DIVBY0);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    mpfr_clear_flags();
}

// The flags raised before the scope stay; those raised in it go, after a throw too. The flags
// before come from the C library or from the working format's own arithmetic (on x86 the x87
// unit's, apart from SSE's).
TEST(WorkingFormat, ScopeRestoresFlagsAfterAThrow) {
    const auto by_library = [](int flags) { return std::feraiseexcept(flags) == 0; };
    // Raises flags through the working format's own division; volatile operands keep it from being
    // folded at compile time, and the volatile result keeps it from being dropped.
    const auto by_arithmetic = [](int flags) {
        volatile double zero = 0;
        volatile double three = 3;
        volatile bool kept = false;
        if ((flags & FE_DIVBYZERO) != 0) kept = IsInf(Extended{1} / Extended{zero});
        if ((flags & FE_INEXACT) != 0) kept = IsNaN(Extended{1} / Extended{three});
        (void)kept;
        return true;
    };
    // Each way of raising is tried with each of the four starting sets, and a set is skipped when
    // it cannot be raised exactly.
    for (const auto& raise : {std::function<bool(int)>(by_library), {by_arithmetic}}) {
        for (const int before : {0, FE_DIVBYZERO, FE_INEXACT, FE_DIVBYZERO | FE_INEXACT}) {
            SCOPED_TRACE(before);
            std::feclearexcept(FE_ALL_EXCEPT);
            // Without a floating-point unit (armel) there are no flags to keep.
            if (!raise(before) || std::fetestexcept(FE_ALL_EXCEPT) != before) continue;
            // Volatile so that 1 / 3 is computed at run time inside the scope and raises inexact
            // there.
            volatile double one = 1.0;
            double reg = 0;
            try {
                const FloatingPointScope scope;
                const Extended third = Extended{one} / 3;
                // About 3.3E599 overflows the double register, so the store throws EOverflow and
                // the scope is left by unwinding, which must take with it whatever it raised.
                StoreRegister(reg, third * 1e300 * 1e300);
            } catch (const EOverflow&) {
            }
            EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), before);
        }
    }
    // Cleared so the flags raised before the scope do not reach later tests.
    std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace
}  // namespace calc
