#include "core/working_format.h"

#include <optional>

#include "core/extended/fast_exp_log.h"
#include "core/extended/fast_trigonometry.h"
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

// The fast path's result where it proves one, MPFR's otherwise: the same bits either way.
ExtendedBits FastOrMpfr(std::optional<ExtendedBits> (*fast)(const ExtendedBits&), MpfrUnary f,
                        const ExtendedBits& x) {
    if (const std::optional<ExtendedBits> y = fast(x)) return *y;
    return RoundedToExtended(f, x);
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
    return FromBits(FastOrMpfr(FastSine, mpfr_sin, BitsOf(x)));
}

Extended Cos(Extended x) {
    if (Abs(x) >= kTrigonometricLimit) return 0;
    return FromBits(FastOrMpfr(FastCosine, mpfr_cos, BitsOf(x)));
}

SineAndCosine SinCos(Extended x) {
    if (Abs(x) >= kTrigonometricLimit) return {0, 0};
    const ExtendedBits bits = BitsOf(x);
    const FastSineAndCosine fast = FastSinCos(bits);
    if (!fast.sine && !fast.cosine) {  // one reduction for both
        const SineAndCosineBits both = RoundedSineAndCosine(bits);
        return {FromBits(both.sine), FromBits(both.cosine)};
    }
    return {FromBits(fast.sine ? *fast.sine : RoundedToExtended(mpfr_sin, bits)),
            FromBits(fast.cosine ? *fast.cosine : RoundedToExtended(mpfr_cos, bits))};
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

// Nearly every key raises "inexact", and clearing some x87 flags but not others means storing
// and reloading the unit's whole environment, slow enough to be a third of a key's time. From
// a clean state, which is the usual one, fnclex and the SSE status word clear them all at once.
void ClearFlagsRaisedSince(int raised_before) noexcept {
    const int raised = std::fetestexcept(FE_ALL_EXCEPT) & ~raised_before;
    if (raised == 0) return;
#if defined(__x86_64__) && defined(__GNUC__)
    if (raised_before == 0) {
        constexpr unsigned kSseFlags = 0x3F;
        __asm__ volatile("fnclex" ::: "memory");
        __builtin_ia32_ldmxcsr(__builtin_ia32_stmxcsr() & ~kSseFlags);
        return;
    }
#endif
    std::feclearexcept(raised);
}

}  // namespace calc
