#include "core/working_format.h"

#include "core/extended/fast_exp_log.h"
#include "core/extended/mpfr_extended.h"
#include "core/faults.h"

namespace calc {

namespace {

// 2^1024 - 2^970: from here on the nearest double would lie beyond the largest one.
const Extended kRegisterOverflow =
    FromBits(ExtendedBits{0xFFFFFFFFFFFFFC00u, ExtendedBits::kBias + 1023, false});
// 2^63: from here on the calculator gives +0 for the sine and the cosine, as the processor's
// own instructions leave such an argument unreduced.
constexpr Extended kTrigonometricLimit = 0x1p63;
constexpr Extended kInt64Limit = 0x1p63;

bool IsZero(Extended x) { return x == 0; }

Extended CorrectlyRounded(MpfrUnary f, Extended x) {
    return FromBits(RoundedToExtended(f, BitsOf(x)));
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
    if (const auto fast = FastLn(BitsOf(x))) return FromBits(*fast);
    return CorrectlyRounded(mpfr_log, x);
}

Extended LnTen() {
    static const Extended ln_ten = Ln(10);
    return ln_ten;
}

Extended Exp(Extended x) {
    // The fast path's results are normal, never INF.
    if (const auto fast = FastExp(BitsOf(x))) return FromBits(*fast);
    const Extended result = CorrectlyRounded(mpfr_exp, x);
    if (IsInf(result)) throw EOverflow();
    return result;
}

Extended Sqrt(Extended x) {
    if (x < 0) throw EInvalidOp();
    return SquareRoot(x);
}

Extended Sin(Extended x) {
    if (Abs(x) >= kTrigonometricLimit) return 0;
    return CorrectlyRounded(mpfr_sin, x);
}

Extended Cos(Extended x) {
    if (Abs(x) >= kTrigonometricLimit) return 0;
    return CorrectlyRounded(mpfr_cos, x);
}

SineAndCosine SinCos(Extended x) {
    if (Abs(x) >= kTrigonometricLimit) return {0, 0};
    const SineAndCosineBits both = RoundedSineAndCosine(BitsOf(x));
    return {FromBits(both.sine), FromBits(both.cosine)};
}

std::int64_t TruncateToInt64(Extended x) {
    const Extended whole = Trunc(x);
    if (!(whole >= -kInt64Limit && whole < kInt64Limit)) throw EInvalidOp();
    return static_cast<std::int64_t>(whole);
}

void StoreRegister(double& reg, Extended value) {
    if (!(Abs(value) < kRegisterOverflow)) throw EOverflow();
    reg = static_cast<double>(value);
}

}  // namespace calc
