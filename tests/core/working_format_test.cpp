#include "core/working_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "core/faults.h"
#include "fault_name.h"

namespace calc {
namespace {

using testing::FaultOf;

// A register value no step computes, compared bit for bit: a stray store of any number,
// +0 and -0 included, shows.
constexpr std::uint64_t kSentinelBits = 0x7ff8'0000'c0de'0087;

TEST(WorkingFormat, FaultConditions) {
    double reg = 0;
    const struct {
        const char* name;
        std::function<void()> step;
        const char* fault;
    } cases[] = {
        {"1 / 0", [] { CheckedDivide(1, 0); }, "EZeroDivide"},
        {"-1 / 0", [] { CheckedDivide(-1, 0); }, "EZeroDivide"},
        {"1 / -0", [] { CheckedDivide(1, -0.0L); }, "EZeroDivide"},
        {"0 / 0", [] { CheckedDivide(0, 0); }, "EInvalidOp"},
        {"0 / 5", [] { CheckedDivide(0, 5); }, ""},
        {"ln 0", [] { calc::Ln(0); }, "EZeroDivide"},
        {"ln -0", [] { calc::Ln(-0.0L); }, "EZeroDivide"},
        {"ln -1", [] { calc::Ln(-1); }, "EInvalidOp"},
        {"sqrt -1", [] { calc::Sqrt(-1); }, "EInvalidOp"},
        {"sqrt -0", [] { calc::Sqrt(-0.0L); }, ""},
        {"e^12000", [] { calc::Exp(12000); }, "EOverflow"},
        {"e^-12000", [] { calc::Exp(-12000); }, ""},
        {"trunc 1E19", [] { TruncateToInt64(1e19L); }, "EInvalidOp"},
        {"trunc -1E19", [] { TruncateToInt64(-1e19L); }, "EInvalidOp"},
        {"trunc 2^63", [] { TruncateToInt64(0x1p63L); }, "EInvalidOp"},
        {"trunc -2^63", [] { TruncateToInt64(-0x1p63L); }, ""},
        {"store 1E308 x 10", [&] { StoreRegister(reg, 1e308L * 10); }, "EOverflow"},
        {"store -1E308 x 10", [&] { StoreRegister(reg, -1e308L * 10); }, "EOverflow"},
        {"store 2^1024 - 2^970", [&] { StoreRegister(reg, 0x1.fffffffffffff8p1023L); },
         "EOverflow"},
        {"store e^710", [&] { StoreRegister(reg, calc::Exp(710)); }, "EOverflow"},
        {"store 1E400", [&] { StoreRegister(reg, 1e400L); }, "EOverflow"},
    };
    for (const auto& c : cases) {
        reg = std::bit_cast<double>(kSentinelBits);
        EXPECT_EQ(FaultOf(c.step), c.fault) << c.name;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(reg), kSentinelBits)
            << c.name << ": an overflowing store leaves the register alone";
    }
}

TEST(Faults, FixedMessages) {
    EXPECT_EQ(EInvalidOp().Message(), "Invalid floating point operation");
    EXPECT_EQ(EZeroDivide().Message(), "Floating point division by zero");
    EXPECT_EQ(EOverflow().Message(), "Floating point overflow");
    EXPECT_EQ(ConversionError("%s'").Message(), "'%s'' is not a valid floating point value");
}

TEST(WorkingFormat, RegisterStoreRounding) {
    double reg = 7;
    StoreRegister(reg, std::nextafter(0x1.fffffffffffff8p1023L, 0.0L));
    EXPECT_EQ(reg, DBL_MAX);
    StoreRegister(reg, 1e-200L * 1e-200L);
    EXPECT_EQ(reg, 0.0);
    StoreRegister(reg, static_cast<long double>(1e-300) / 1e10L);
    EXPECT_EQ(reg, 1e-310);
    StoreRegister(reg, -1e-400L);
    EXPECT_TRUE(reg == 0.0 && std::signbit(reg));
    StoreRegister(reg, 1 + 0x1p-53L);  // a tie: to even
    EXPECT_EQ(reg, 1.0);
    StoreRegister(reg, calc::Exp(709));
    EXPECT_NEAR(reg, 8.218407461554972e307, 1e293);
}

TEST(WorkingFormat, PrimitiveSteps) {
    EXPECT_TRUE(std::signbit(calc::Sqrt(-0.0L)));
    EXPECT_EQ(calc::Sqrt(4), 2);
    for (long double big : {0x1p63L, -0x1p63L, 1e19L, 1e300L}) {
        EXPECT_TRUE(calc::Sin(big) == 0 && !std::signbit(calc::Sin(big)));
        EXPECT_TRUE(calc::Cos(big) == 0 && !std::signbit(calc::Cos(big)));
    }
    EXPECT_EQ(calc::Cos(0), 1);
    EXPECT_EQ(calc::Exp(0), 1);
    EXPECT_EQ(calc::Exp(1), 0xa.df85458a2bb4a9bp-2L);  // e rounded to 64 bits
    EXPECT_EQ(calc::Ln(1), 0);
    EXPECT_EQ(calc::Ln(2), 0xb.17217f7d1cf79acp-4L);  // ln 2 rounded to 64 bits
    EXPECT_EQ(TruncateToInt64(-0x1p63L), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(TruncateToInt64(-5.9L), -5);
}

bool WithinOneStep(long double got, long double want) {
    return got == want || got == std::nextafter(want, HUGE_VALL) ||
           got == std::nextafter(want, -HUGE_VALL);
}

// Against the values correctly rounded to 64 bits (GNU MPFR): the large arguments where the
// processor's own reduction and exponential lose digits. tests/differential covers the rest.
TEST(WorkingFormat, TranscendentalStepsWithinOneStep) {
    const struct {
        const char* name;
        long double got;
        long double want;
    } cases[] = {
        {"sin 9E18", calc::Sin(9e18L), -0xf.6c9b4b3261a2b47p-5L},  // -0.482007643574480529
        {"cos 9E18", calc::Cos(9e18L), 0xe.04c7b32fd17beb5p-4L},
        {"sin -9E18", calc::Sin(-9e18L), 0xf.6c9b4b3261a2b47p-5L},
        {"sin 1E18", calc::Sin(1e18L), -0xf.e333cc682e96d39p-4L},
        {"sin 1E10", calc::Sin(1e10L), -0xf.99a63c4b5271a66p-5L},
        {"sin 355", calc::Sin(355), -0xf.cde8183e8ef14edp-19L},  // 355/113 is close to pi
        {"cos 123456789", calc::Cos(123456789), 0x8.fa03be48ac4f64ap-6L},
        {"e^11000", calc::Exp(11000), 0xc.838961a26b2addap+15866L},
        {"e^-11000", calc::Exp(-11000), 0xa.3a8bc537a427c0fp-15873L},
        {"e^700,5", calc::Exp(700.5L), 0xc.312e3ea7ab61399p+1007L},
        {"e^50,25", calc::Exp(50.25L), 0xb.472412792f316f2p+69L},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(WithinOneStep(c.got, c.want)) << c.name << ": got " << std::hexfloat << c.got;
    }
}

TEST(WorkingFormat, ScopeRestoresFlagsAfterAThrow) {
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile long double third = 1.0L;
    double reg = 0;
    try {
        const FloatingPointScope scope;
        third = third / 3;
        StoreRegister(reg, 1e400L);
    } catch (const EOverflow&) {
    }
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

}  // namespace
}  // namespace calc
