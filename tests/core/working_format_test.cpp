#include "core/working_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "core/faults.h"

namespace calc {
namespace {

enum class Fault { None, InvalidOp, ZeroDivide, Overflow };

Fault FaultOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const EInvalidOp&) {
        return Fault::InvalidOp;
    } catch (const EZeroDivide&) {
        return Fault::ZeroDivide;
    } catch (const EOverflow&) {
        return Fault::Overflow;
    }
    return Fault::None;
}

TEST(WorkingFormat, FaultConditions) {
    double reg = 0;
    const struct {
        const char* name;
        std::function<void()> step;
        Fault fault;
    } cases[] = {
        {"1 / 0", [] { calc::Divide(1, 0); }, Fault::ZeroDivide},
        {"-1 / 0", [] { calc::Divide(-1, 0); }, Fault::ZeroDivide},
        {"1 / -0", [] { calc::Divide(1, -0.0L); }, Fault::ZeroDivide},
        {"0 / 0", [] { calc::Divide(0, 0); }, Fault::InvalidOp},
        {"0 / 5", [] { calc::Divide(0, 5); }, Fault::None},
        {"ln 0", [] { calc::Ln(0); }, Fault::ZeroDivide},
        {"ln -0", [] { calc::Ln(-0.0L); }, Fault::ZeroDivide},
        {"ln -1", [] { calc::Ln(-1); }, Fault::InvalidOp},
        {"sqrt -1", [] { calc::Sqrt(-1); }, Fault::InvalidOp},
        {"sqrt -0", [] { calc::Sqrt(-0.0L); }, Fault::None},
        {"e^12000", [] { calc::Exp(12000); }, Fault::Overflow},
        {"e^-12000", [] { calc::Exp(-12000); }, Fault::None},
        {"trunc 1E19", [] { TruncateToInt64(1e19L); }, Fault::InvalidOp},
        {"trunc -1E19", [] { TruncateToInt64(-1e19L); }, Fault::InvalidOp},
        {"trunc 2^63", [] { TruncateToInt64(0x1p63L); }, Fault::InvalidOp},
        {"trunc -2^63", [] { TruncateToInt64(-0x1p63L); }, Fault::None},
        {"store 1E308 x 10", [&] { StoreRegister(reg, 1e308L * 10); }, Fault::Overflow},
        {"store 2^1024 - 2^970", [&] { StoreRegister(reg, 0x1.fffffffffffff8p1023L); }, Fault::Overflow},
        {"store e^710", [&] { StoreRegister(reg, calc::Exp(710)); }, Fault::Overflow},
        {"store 1E400", [&] { StoreRegister(reg, 1e400L); }, Fault::Overflow},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FaultOf(c.step), c.fault) << c.name;
        EXPECT_EQ(reg, 0.0) << c.name << ": an overflowing store leaves the register alone";
    }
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

TEST(WorkingFormat, ProcessorFunctions) {
    EXPECT_TRUE(std::signbit(calc::Sqrt(-0.0L)));
    EXPECT_EQ(calc::Sqrt(4), 2);
    for (long double big : {0x1p63L, -0x1p63L, 1e19L, 1e300L}) {
        EXPECT_TRUE(calc::Sin(big) == 0 && !std::signbit(calc::Sin(big)));
        EXPECT_TRUE(calc::Cos(big) == 0 && !std::signbit(calc::Cos(big)));
    }
    const long double s = calc::Sin(9e18L);
    EXPECT_TRUE(s != 0 && std::fabs(s) <= 1);
    EXPECT_EQ(calc::Cos(0), 1);
    EXPECT_EQ(calc::Exp(0), 1);
    EXPECT_EQ(calc::Exp(1), 0xa.df85458a2bb4a9bp-2L);  // e rounded to 64 bits
    EXPECT_EQ(calc::Ln(1), 0);
    EXPECT_EQ(calc::Ln(2), 0xb.17217f7d1cf79acp-4L);  // ln 2 rounded to 64 bits
    EXPECT_EQ(TruncateToInt64(-0x1p63L), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(TruncateToInt64(-5.9L), -5);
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
