#include "core/working_format.h"

#include <cmath>

#include "core/faults.h"

namespace calc {

namespace {

// 2^1024 - 2^970: from here on the nearest double would lie beyond the largest one.
constexpr Extended kRegisterOverflow = 0x1.fffffffffffff8p+1023L;
// 2^63: from here on the processor's sine and cosine leave their argument unreduced.
constexpr Extended kTrigonometricLimit = 0x1p63L;
constexpr Extended kInt64Limit = 0x1p63L;

bool IsZero(Extended x) { return x == 0; }

// ln x as the processor computes it: ln 2 * log2 x, in one instruction.
Extended ProcessorLn(Extended x) {
    Extended result;
    __asm__("fldln2\n\t"
            "fxch %%st(1)\n\t"
            "fyl2x"
            : "=t"(result)
            : "0"(x)
            : "st(1)");
    return result;
}

// e^x as 2^(x log2 e): the integer part goes to fscale, the fraction to f2xm1.
Extended ProcessorExp(Extended x) {
    Extended result;
    __asm__("fldl2e\n\t"
            "fmulp\n\t"                // y = x log2 e
            "fld %%st(0)\n\t"
            "frndint\n\t"              // n = round(y)
            "fxch %%st(1)\n\t"
            "fsub %%st(1), %%st\n\t"   // y - n, in [-1/2, 1/2]
            "f2xm1\n\t"
            "fld1\n\t"
            "faddp\n\t"                // 2^(y - n)
            "fscale\n\t"               // * 2^n
            "fstp %%st(1)"
            : "=t"(result)
            : "0"(x)
            : "st(1)", "st(2)");
    return result;
}

Extended ProcessorSin(Extended x) {
    Extended result;
    __asm__("fsin" : "=t"(result) : "0"(x));
    return result;
}

Extended ProcessorCos(Extended x) {
    Extended result;
    __asm__("fcos" : "=t"(result) : "0"(x));
    return result;
}

}  // namespace

Extended Divide(Extended a, Extended b) {
    if (IsZero(b)) {
        if (IsZero(a)) throw EInvalidOp();
        throw EZeroDivide();
    }
    return a / b;
}

Extended Ln(Extended x) {
    if (IsZero(x)) throw EZeroDivide();
    if (x < 0) throw EInvalidOp();
    return ProcessorLn(x);
}

Extended Exp(Extended x) {
    const Extended result = ProcessorExp(x);
    if (std::isinf(result)) throw EOverflow();
    return result;
}

Extended Sqrt(Extended x) {
    if (x < 0) throw EInvalidOp();
    return std::sqrt(x);
}

Extended Sin(Extended x) {
    if (std::fabs(x) >= kTrigonometricLimit) return 0;
    return ProcessorSin(x);
}

Extended Cos(Extended x) {
    if (std::fabs(x) >= kTrigonometricLimit) return 0;
    return ProcessorCos(x);
}

std::int64_t TruncateToInt64(Extended x) {
    const Extended whole = std::trunc(x);
    if (!(whole >= -kInt64Limit && whole < kInt64Limit)) throw EInvalidOp();
    return static_cast<std::int64_t>(whole);
}

void StoreRegister(double& reg, Extended value) {
    if (!(std::fabs(value) < kRegisterOverflow)) throw EOverflow();
    reg = static_cast<double>(value);
}

}  // namespace calc
