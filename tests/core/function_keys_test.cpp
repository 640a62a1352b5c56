#include <gtest/gtest.h>

#include <bit>
#include <cfenv>

#include "key_script.h"

namespace calc::testing {
namespace {

constexpr double kPi = 3.141592653589793;

TEST(FunctionKeys, ResultsShown) {
    const KeyCase cases[] = {
        {{"Pi"}, "3,14159265358979", "", ExpectedRegisters{kPi, 0.0, kPi, kNoFlags}},
        {{"type:abc", "Pi"}, "3,14159265358979"},
        {{"e"},
         "2,71828182845905",
         "",
         ExpectedRegisters{2.718281828459045, 0.0, 2.718281828459045, kNoFlags}},
        {{"type:x", "e"}, "2,71828182845905"},
        {{"0", "cos(x)"}, "1", "", ExpectedRegisters{1.0, 0.0, 1.0, kNoFlags}},
        {{"0", "sin(x)"}, "0"},
        {{"0", "tg(x)"}, "0"},
        {{"1", "tg(x)"}, "1,5574077246549"},
        {{"1", "ctg(x)"}, "0,642092615934331"},
        {{"type:1E19", "sin(x)"}, "0"},
        {{"type:1E19", "cos(x)"}, "0"},
        {{"type:9223372036854775808", "sin(x)"}, "0"},
        {{"180", "Радианы"}, "3,14159265358979"},
        {{"90", "Радианы"}, "1,5707963267949"},
        {{"type:1E308", "Радианы"}, "1,74532925199433E306"},  // pi x 1E308 only in extended
        {{"Pi", "Градусы"},
         "180",
         "",
         ExpectedRegisters{3.14159265358979, 0.0, 179.9999999999998, kNoFlags}},
        {{"2", "sqrt(x)"}, "1,4142135623731"},
        {{"type:-0", "sqrt(x)"}, "0"},
        {{"2", "x^2"}, "4", "", ExpectedRegisters{2.0, 0.0, 4.0, kNoFlags}},
        {{"2", "x^3"}, "8"},
        {{"2", "+/-", "x^3"}, "-8"},
        {{"2", "10^x"}, "100"},
        {{"1", "+/-", "10^x"}, "0,1"},
        {{"400", "+/-", "10^x"}, "0"},
        {{"1000", "lg(x)"}, "3"},
        {{"2", "ln"}, "0,693147180559945"},
        // ln rounded correctly, then stored: one 80-bit step lower stores ...0D7C.
        {{"type:4,815790748304532997E-51", "ln"},
         "-115,859939484906",
         "",
         ExpectedRegisters{std::bit_cast<double>(0x357CD42D876A41A4u), 0.0,
                           std::bit_cast<double>(0xC05CF7093F9F0D7Bu), kNoFlags}},
        {{"type:1E-400", "x^2"}, "0"},
    };
    for (const KeyCase& c : cases) ExpectCase(c);
}

// The true values to 15 digits: the argument is reduced by pi exactly, however large.
TEST(FunctionKeys, TrigonometryOfLargeArguments) {
    const KeyCase cases[] = {
        {{"355", "sin(x)"}, "-3,01443533594885E-5"},
        {{"100000", "sin(x)"}, "0,0357487979720165"},
        {{"123456789", "cos(x)"}, "0,14025968153391"},
        {{"type:1E10", "sin(x)"}, "-0,487506025087511"},
        {{"type:1E15", "tg(x)"}, "-1,67241478212758"},
        {{"type:1E18", "sin(x)"}, "-0,992969320740405"},
        {{"type:9E18", "cos(x)"}, "0,876167011211776"},
        {{"type:9E18", "ctg(x)"}, "-1,81774505631131"},
        {{"type:9E18", "+/-", "sin(x)"},
         "0,482007643574481",
         "",
         ExpectedRegisters{0.4820076435744805, 0.0, 0.4820076435744805, kNoFlags}},
    };
    for (const KeyCase& c : cases) ExpectCase(c);
}

// A fault after the parse leaves x in FirstOperand and ResultValue as it was.
TEST(FunctionKeys, Faults) {
    const KeyCase cases[] = {
        {{"0", "ctg(x)"}, "0", "EZeroDivide", ExpectedRegisters{0.0, 0.0, 0.0, kNoFlags}},
        {{"type:1E-309", "ctg(x)"}, "1E-309", "EOverflow"},
        {{"type:1E19", "tg(x)"}, "1E19", "EInvalidOp", ExpectedRegisters{1e19, 0.0, 0.0, kNoFlags}},
        {{"type:1E19", "ctg(x)"}, "1E19", "EInvalidOp"},
        {{"4", "+/-", "sqrt(x)"}, "-4", "EInvalidOp", ExpectedRegisters{-4.0, 0.0, 0.0, kNoFlags}},
        {{"400", "10^x"}, "400", "EOverflow"},
        {{"0", "ln"}, "0", "EZeroDivide"},
        {{"type:-0", "ln"}, "-0", "EZeroDivide"},
        {{"1", "+/-", "ln"}, "-1", "EInvalidOp"},
        {{"0", "lg(x)"}, "0", "EZeroDivide"},
        {{"type:1E200", "x^2"}, "1E200", "EOverflow", ExpectedRegisters{1e200, 0.0, 0.0, kNoFlags}},
        {{"type:1E103", "x^3"}, "1E103", "EOverflow"},
        {{"type:1E307", "Градусы"}, "1E307", "EOverflow"},
        {{"type:1E400", "cos(x)"},
         "1E400",
         "EOverflow",
         ExpectedRegisters{0.0, 0.0, 0.0, kNoFlags}},
        {{"type:q", "sin(x)"}, "q", "EConvertError"},
    };
    for (const KeyCase& c : cases) ExpectCase(c);
}

TEST(FunctionKeys, Factorial) {
    const KeyCase cases[] = {
        {{"5", "x!"}, "120", "", ExpectedRegisters{5.0, 0.0, 120.0, kNoFlags}},
        {{"5,9", "x!"}, "120"},
        {{"0", "x!"}, "1"},
        {{"3", "+/-", "x!"}, "1"},
        {{"20", "x!"}, "2,43290200817664E18"},
        {{"170", "x!"}, "7,25741561530799E306"},
        {{"171", "x!"},
         "171",
         "EOverflow",
         ExpectedRegisters{171.0, 0.0, 7.257415615307994e306, kNoFlags}},
        // The whole 64-bit truncation counts, not its low 32 bits.
        {{"4294967301", "x!"},
         "4294967301",
         "EOverflow",
         ExpectedRegisters{4294967301.0, 0.0, 7.257415615307994e306, kNoFlags}},
        {{"2147483648", "x!"}, "2147483648", "EOverflow"},
        {{"type:1E19", "x!"}, "1E19", "EInvalidOp", ExpectedRegisters{1e19, 0.0, 1.0, kNoFlags}},
        {{"type:-9223372036854775808", "x!"}, "1"},
    };
    for (const KeyCase& c : cases) ExpectCase(c);
}

// The one-key functions replace the first operand of a pending operation.
TEST(FunctionKeys, ReplaceThePendingFirstOperand) {
    const KeyCase cases[] = {
        {{"5", "+", "3", "x^2", "="}, "12"},          {{"5", "+", "0", "cos(x)", "="}, "2"},
        {{"5", "+", "Pi", "="}, "6,28318530717958"},  {{"5", "*", "4", "sqrt(x)", "="}, "8"},
        {{"5", "+", "3", "x^2", "C", "1", "="}, "4"},
    };
    for (const KeyCase& c : cases) ExpectCase(c);
}

// The control state besides the flags: on x86-64 the x87 and SSE control words whole, on
// arm64 the FPCR, elsewhere the rounding mode.
void ExpectSameControl(const std::fenv_t& now, const std::fenv_t& start) {
#if defined(__x86_64__)
    EXPECT_EQ(now.__control_word, start.__control_word);
    EXPECT_EQ(now.__mxcsr & ~FE_ALL_EXCEPT, start.__mxcsr & ~FE_ALL_EXCEPT);
#elif defined(__aarch64__)
    EXPECT_EQ(now.__fpcr, start.__fpcr);
#else
    (void)now;
    (void)start;
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
#endif
}

// Whatever a key does, failing or not, the floating-point environment is left as it was.
TEST(FunctionKeys, LeaveTheFloatingPointEnvironmentAlone) {
    // MPFR computes with doubles inside, and the arithmetic raises inexact, underflow and
    // overflow: the flags and the control state are checked after every script.
    const KeyScript scripts[] = {
        {"1", "/", "3", "="},   {"0", "ctg(x)"},
        {"type:1E19", "tg(x)"}, {"171", "x!"},
        {"400", "10^x"},        {"e"},
        {"type:1E-400", "+"},   {"2", "x^n", "5000", "="},
        {"type:zz", "ln"},      {"7", "+/-"},
        {"1", "sin(x)"},        {"type:1E19", "x!"},
        {"type:9E18", "tg(x)"}, {"type:1E18", "ctg(x)"},
        {"400", "+/-", "10^x"}, {"2", "x^n", "5000", "+/-", "="},
    };
    std::fenv_t start;
    std::fegetenv(&start);
    std::feclearexcept(FE_ALL_EXCEPT);
    for (const KeyScript& script : scripts) {
        SCOPED_TRACE(Describe(script));
        Play(script);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
        std::fenv_t now;
        std::fegetenv(&now);
        ExpectSameControl(now, start);
    }
    std::fesetenv(&start);
}

}  // namespace
}  // namespace calc::testing
