#pragma once

#include <cfenv>
#include <cstdint>
#include <limits>

namespace calc {

// Every intermediate value is an x87 80-bit extended value; only register stores round
// to double.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384,
              "calc87 needs long double to be the x87 80-bit extended format (x86 / x86-64)");

// The primitive steps of every key. Faults are found by testing operands and results,
// never by processor traps, so the fault masks stay as the process has them. Exp, Sin and
// Cos are glibc's expl, sinl and cosl, each within one step of the correctly rounded value:
// they raise the inexact, underflow and (Exp) overflow flags in the x87 and SSE status
// words, and expl sets rounding to nearest for a moment and puts the control word back. A
// key's FloatingPointScope clears all that.
Extended CheckedDivide(Extended a, Extended b);  // EZeroDivide for b = 0, EInvalidOp for 0 / 0
Extended Ln(Extended x);    // ln 2 * log2 x; EZeroDivide at 0, EInvalidOp below
Extended Exp(Extended x);   // EOverflow above the working range; 0 or subnormal below it
Extended Sqrt(Extended x);  // EInvalidOp below 0; sqrt(-0) = -0
Extended Sin(Extended x);   // +0, no fault, from |x| = 2^63 on
Extended Cos(Extended x);   // +0, no fault, from |x| = 2^63 on
std::int64_t TruncateToInt64(Extended x);  // EInvalidOp outside the signed 64-bit range

// The register store: nearest double, ties to even. EOverflow leaves the register as it
// was when the magnitude is 2^1024 - 2^970 or more; tiny values become subnormal or zero.
void StoreRegister(double& reg, Extended value);

// Keeps a key's computation from leaving any floating-point flag or mode behind, whether
// it returns or throws.
class FloatingPointScope {
public:
    FloatingPointScope() noexcept { std::fegetenv(&saved_); }
    ~FloatingPointScope() { std::fesetenv(&saved_); }
    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

private:
    std::fenv_t saved_;
};

}  // namespace calc
