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

// Clears the floating-point flags raised since `raised_before` (fetestexcept's value then),
// leaving those that were raised already.
void ClearFlagsRaisedSince(int raised_before) noexcept;

// Keeps a key's computation from leaving any floating-point flag behind, whether it returns or
// throws. No key changes a mode (rounding, precision), so only the flags are put back.
class FloatingPointScope {
public:
    FloatingPointScope() noexcept : raised_before_(std::fetestexcept(FE_ALL_EXCEPT)) {}
    ~FloatingPointScope() { ClearFlagsRaisedSince(raised_before_); }
    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

private:
    int raised_before_;
};

}  // namespace calc
