#include "core/working_format.h"

#include <cmath>

#include "core/faults.h"

namespace calc {

namespace {

// 2^1024 - 2^970: from here on the nearest double would lie beyond the largest one.
constexpr Extended kRegisterOverflow = 0x1.fffffffffffff8p+1023L;
// 2^63: from here on the calculator gives +0 for the sine and the cosine, as the processor's
// own instructions leave such an argument unreduced.
constexpr Extended kTrigonometricLimit = 0x1p63L;
constexpr Extended kInt64Limit = 0x1p63L;

bool IsZero(Extended x) { return x == 0; }

// ln x as the processor computes it: ln 2 * log2 x, in one instruction.
Extended ProcessorLn(Extended x) {
    Extended result;
    __asm__(
        "fldln2\n\t"
        "fxch %%st(1)\n\t"
        "fyl2x"
        : "=t"(result)
        : "0"(x)
        : "st(1)");
    return result;
}

}  // namespace

Extended CheckedDivide(Extended a, Extended b) {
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

// glibc's expl, not the processor's f2xm1 and fscale on x log2 e rounded to 64 bits, which
// loses up to thousands of units in the last place for large x: expl splits x by ln 2 in
// more than 64 bits and stays within one step of the correctly rounded value.
Extended Exp(Extended x) {
    const Extended result = std::exp(x);
    if (std::isinf(result)) throw EOverflow();
    return result;
}

Extended Sqrt(Extended x) {
    if (x < 0) throw EInvalidOp();
    return std::sqrt(x);
}

// glibc's sinl and cosl reduce the argument with as many bits of pi as it needs
// (Payne-Hanek), where the processor's fsin and fcos use a 66-bit pi and go wrong from about
// 10^4 on, differently on each maker's processors. Both stay within one step of the
// correctly rounded value.
Extended Sin(Extended x) {
    if (std::fabs(x) >= kTrigonometricLimit) return 0;
    return std::sin(x);
}

Extended Cos(Extended x) {
    if (std::fabs(x) >= kTrigonometricLimit) return 0;
    return std::cos(x);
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
