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

#if defined(__x86_64__) && defined(__GNUC__)

namespace {

constexpr unsigned kX87Flags = 0xFF;  // the six flags, stack fault, error summary
constexpr unsigned kSseFlags = 0x3F;

unsigned X87Status() noexcept {
    std::uint16_t status;
    __asm__ volatile("fnstsw %0" : "=m"(status));
    return status;
}

// The x87 environment as fnstenv stores it in 32-bit protected mode: 28 bytes.
struct X87Environment {
    std::uint32_t control;
    std::uint32_t status;
    std::uint32_t rest[5];
};

}  // namespace

FloatingPointScope::FloatingPointScope() noexcept
    : x87_flags_(X87Status() & kX87Flags), sse_flags_(__builtin_ia32_stmxcsr() & kSseFlags) {}

// fnclex clears the x87 flags in a few cycles; only flags that were there before the key need
// the environment stored and loaded again, which no key leaves behind.
FloatingPointScope::~FloatingPointScope() {
    if ((X87Status() & kX87Flags) != x87_flags_) {
        if (x87_flags_ == 0) {
            __asm__ volatile("fnclex" ::: "memory");
        } else {
            X87Environment environment;
            __asm__ volatile("fnstenv %0" : "=m"(environment));
            environment.status = (environment.status & ~kX87Flags) | x87_flags_;
            __asm__ volatile("fldenv %0" : : "m"(environment) : "memory");
        }
    }
    const unsigned sse = __builtin_ia32_stmxcsr();
    if ((sse & kSseFlags) != sse_flags_) __builtin_ia32_ldmxcsr((sse & ~kSseFlags) | sse_flags_);
}

#else

FloatingPointScope::FloatingPointScope() noexcept { std::fegetenv(&saved_); }

FloatingPointScope::~FloatingPointScope() { std::fesetenv(&saved_); }

#endif

}  // namespace calc
