#pragma once

#include <cfenv>
#include <cstdint>

#include "core/extended/extended.h"

namespace calc {

// Every intermediate value is an 80-bit extended value (core/extended/extended.h); only
// register stores round to double.

// The primitive steps of every key. Faults are found by testing operands and results,
// never by processor traps, so the fault masks stay as the process has them. Ln, Exp, Sin and
// Cos give the 80-bit value nearest the exact result (ties to even), the same bits on every
// machine: from an integer fixed-point evaluation where its proven error bound decides the
// rounding (core/extended/fast_exp_log.h, core/extended/fast_trigonometry.h), otherwise
// through GNU MPFR, whose own exponent range and flags are put back after each.
// The processor's flags they and the arithmetic raise are cleared by a key's
// FloatingPointScope.
Extended CheckedDivide(Extended a, Extended b);  // EZeroDivide for b = 0, EInvalidOp for 0 / 0
Extended Ln(Extended x);                         // EZeroDivide at 0, EInvalidOp below
Extended Exp(Extended x);   // EOverflow above the working range; 0 or subnormal below it
Extended Sqrt(Extended x);  // EInvalidOp below 0; sqrt(-0) = -0
Extended Sin(Extended x);   // +0, no fault, from |x| = 2^63 on
Extended Cos(Extended x);   // +0, no fault, from |x| = 2^63 on
// Sin(x) and Cos(x), the same values, from one reduction of x (neither step faults).
struct SineAndCosine {
    Extended sine;
    Extended cosine;
};
SineAndCosine SinCos(Extended x);
Extended LnTen();                          // ln 10, correctly rounded like every Ln
std::int64_t TruncateToInt64(Extended x);  // EInvalidOp outside the signed 64-bit range

// The register store: nearest double, ties to even. EOverflow leaves the register as it
// was when the magnitude is 2^1024 - 2^970 or more; tiny values become subnormal or zero.
void StoreRegister(double& reg, Extended value);

// Keeps a key's computation from leaving any floating-point flag or mode behind, whether it
// returns or throws. On x86-64 only the flags are put back, the x87 unit's and SSE's each as
// they were: saving and reloading the whole environment there costs a third of a key's time,
// and no key changes a mode (rounding, precision). Elsewhere the whole environment, which
// costs little.
class FloatingPointScope {
public:
    FloatingPointScope() noexcept;
    ~FloatingPointScope();
    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

private:
#if defined(__x86_64__) && defined(__GNUC__)
    unsigned x87_flags_;  // the six flags, stack fault and error summary
    unsigned sse_flags_;
#else
    std::fenv_t saved_;
#endif
};

}  // namespace calc
