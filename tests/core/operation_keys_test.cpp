/*
 * Plays key scripts through ExpectCase and checks three things: the display text, the comma-joined
 * names of the faults raised and, where given, the three registers bit for bit together with the
 * eight operation flags. Keys written "type:" put their text straight on the display, as the
 * expected displays show. The tables cover single operations, faults that leave an operation
 * pending, keys pressed with nothing to read, two flags raised together and a result too large to
 * read back.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "core/extended/extended.h"
#include "key_script.h"

namespace calc::testing {
namespace {

TEST(OperationKeys, SingleOperations) {
    // In the 0,1 + 0,2 row the result register holds the double sum 0.1 + 0.2 bit for bit, while
    // the display shows 0,3 after rounding to fifteen digits. Percent gives 50 x 20 / 100 = 10.
    const KeyCase cases[] = {
        // "=" re-reads the shown 5 into SecondOperand after completing the addition.
        {{"2", "+", "3", "="}, "5", "", ExpectedRegisters{0.0, 5.0, 5.0, kNoFlags}},
        {{"2", "+", "3", "=", "*", "4", "="}, "20"},
        {{"2", "+", "3", "+", "4", "="}, "7"},
        {{"1", "/", "3", "="}, "0,333333333333333"},
        {{"0,1", "+", "0,2", "="}, "0,3", "", ExpectedRegisters{0.0, 0.3, 0.1 + 0.2, kNoFlags}},
        {{"5", "-", "8", "="}, "-3"},
        {{"27", "sqrt(x)(y)", "3", "="}, "3"},
        {{"8", "+/-", "sqrt(x)(y)", "3", "="}, "2"},
        {{"4", "+/-", "sqrt(x)(y)", "2", "="}, "2"},
        {{"2", "x^n", "10", "="}, "1024"},
        {{"8", "log(x)(y)", "2", "="}, "3"},
        {{"1", "log(x)(y)", "10", "="}, "0"},
        {{"50", "%", "20", "="}, "10", "", ExpectedRegisters{0.0, 0.0, 10.0, kNoFlags}},
        {{"0", "/", "5", "="}, "0"},
    };
    for (const KeyCase& c : cases) ExpectCase(c);
}

// A fault stores nothing: the operation stays pending with its operands.
TEST(OperationKeys, FaultsLeaveTheOperationPending) {
    // The pending operation shows as one flag digit: the sixth for x^n, the seventh for log, the
    // fourth for division and the third for multiplication. After 1 / 0 = the C key leaves the
    // division of 1 pending, so 4 = shows 0,25. A typed 1E-400 before + raises no fault, empties
    // the display and leaves the addition pending.
    const KeyCase cases[] = {
        {{"2", "+/-", "x^n", "2", "="},
         "2",
         "EInvalidOp",
         ExpectedRegisters{-2.0, 2.0, 0.0, "00000100"}},
        {{"0", "x^n", "2", "="}, "2", "EZeroDivide", ExpectedRegisters{0.0, 2.0, 0.0, "00000100"}},
        {{"5", "log(x)(y)", "1", "="},
         "1",
         "EZeroDivide",
         ExpectedRegisters{5.0, 1.0, 0.0, "00000010"}},
        {{"1", "log(x)(y)", "1", "="}, "1", "EInvalidOp"},
        {{"0", "log(x)(y)", "2", "="}, "2", "EZeroDivide"},
        {{"2", "log(x)(y)", "1", "+/-", "="}, "-1", "EInvalidOp"},
        {{"0", "/", "0", "="}, "0", "EInvalidOp", ExpectedRegisters{0.0, 0.0, 0.0, "00010000"}},
        {{"1", "/", "0", "="}, "0", "EZeroDivide", ExpectedRegisters{1.0, 0.0, 0.0, "00010000"}},
        {{"1", "/", "0", "=", "C", "4", "="},
         "0,25",
         "EZeroDivide",
         ExpectedRegisters{0.0, 0.25, 0.25, kNoFlags}},
        {{"0", "sqrt(x)(y)", "2", "="}, "2", "EZeroDivide"},
        {{"5", "sqrt(x)(y)", "0", "="}, "0", "EZeroDivide"},
        {{"1", "sqrt(x)(y)", "0", "="}, "0", "EInvalidOp"},
        {{"type:1E300", "*", "type:1E300", "="},
         "1E300",
         "EOverflow",
         ExpectedRegisters{1e300, 1e300, 0.0, "00100000"}},
        {{"type:1E400", "+"}, "1E400", "EOverflow", ExpectedRegisters{0.0, 0.0, 0.0, kNoFlags}},
        {{"type:1E-400", "+"}, "", "", ExpectedRegisters{0.0, 0.0, 0.0, "10000000"}},
        {{"10", "x^n", "400", "="}, "400", "EOverflow"},    // at the register store
        {{"10", "x^n", "5000", "="}, "5000", "EOverflow"},  // inside the exponential
    };
    for (const KeyCase& c : cases) ExpectCase(c);
}

TEST(OperationKeys, EmptyDisplayAndNothingPending) {
    // Pressing + or = on an empty display raises EConvertError. After 2 + = the addition stays
    // pending with 2, so a later 3 = still completes it to 5; with nothing pending, 12 = only
    // copies 12 into SecondOperand.
    const KeyCase cases[] = {
        {{"+"}, "", "EConvertError", ExpectedRegisters{0.0, 0.0, 0.0, kNoFlags}},
        {{"2", "+", "="}, "", "EConvertError", ExpectedRegisters{2.0, 0.0, 0.0, "10000000"}},
        {{"2", "+", "=", "3", "="},
         "5",
         "EConvertError",
         ExpectedRegisters{0.0, 5.0, 5.0, kNoFlags}},
        {{"12", "="}, "12", "", ExpectedRegisters{0.0, 12.0, 0.0, kNoFlags}},
        {{"="}, "", "EConvertError", ExpectedRegisters{0.0, 0.0, 0.0, kNoFlags}},
        {{"type:abc", "*"}, "abc", "EConvertError"},
    };
    for (const KeyCase& c : cases) ExpectCase(c);
}

TEST(OperationKeys, SeveralFlagsRaisedAtOnce) {
    // Each row presses a second operation key before =, so two flags are set together; the
    // expected outcomes record what = and a further = then do with both.
    const KeyCase cases[] = {
        {{"6", "+", "2", "*", "3", "="}, "0", "", ExpectedRegisters{0.0, 0.0, 0.0, kNoFlags}},
        {{"8", "/", "2", "+", "2", "="},
         "4",
         "EInvalidOp",
         ExpectedRegisters{0.0, 0.0, 4.0, "00010000"}},
        {{"8", "/", "2", "+", "2", "=", "="},
         "0",
         "EInvalidOp",
         ExpectedRegisters{0.0, 0.0, 0.0, kNoFlags}},
        {{"2", "x^n", "3", "+", "4", "="},
         "7",
         "EZeroDivide",
         ExpectedRegisters{0.0, 7.0, 7.0, "00000100"}},
        {{"2", "x^n", "3", "+", "4", "=", "="}, "7", "EZeroDivide,EZeroDivide"},
        {{"200", "%", "10", "+", "5", "="}, "0", "", ExpectedRegisters{0.0, 0.0, 0.0, kNoFlags}},
        // Percent already holds b / 100 when its multiplication overflows.
        {{"type:1E300", "%", "type:1E300", "="},
         "1E300",
         "EOverflow",
         ExpectedRegisters{1e300, static_cast<double>(Extended{1e300} / 100), 0.0, "00000001"}},
    };
    for (const KeyCase& c : cases) ExpectCase(c);
}

// The largest results show as a text beyond the double range: the next re-read fails.
TEST(OperationKeys, LargestResultFailsOnReRead) {
    // The display rounds DBL_MAX up to 1,79769313486232E308, a text above DBL_MAX. So = already
    // faults when it re-reads the display, leaving SecondOperand at 0 while the result holds
    // DBL_MAX. The +/- key only negates the text and adds no fault, but sin(x) reads it and faults
    // a second time.
    const KeyCase cases[] = {
        {{"type:1,7976931348623157E308", "+", "0", "="},
         "1,79769313486232E308",
         "EOverflow",
         ExpectedRegisters{0.0, 0.0, DBL_MAX, kNoFlags}},
        {{"type:1,7976931348623157E308", "+", "0", "=", "+/-"},
         "-1,79769313486232E308",
         "EOverflow"},
        {{"type:1,7976931348623157E308", "+", "0", "=", "sin(x)"},
         "1,79769313486232E308",
         "EOverflow,EOverflow"},
    };
    for (const KeyCase& c : cases) ExpectCase(c);
}

}  // namespace
}  // namespace calc::testing
