#include "core/extended/mpfr_extended.h"

#include <bit>
#include <cfloat>
#include <climits>
#include <cstdint>

namespace calc {

namespace {

// The 80-bit format in MPFR's terms (value = m x 2^e with 1/2 <= m < 1): 64 significand bits,
// e at most 16384, the smallest normal 2^-16382 has e = -16381, the smallest subnormal
// 2^-16445 has e = -16444.
constexpr mpfr_prec_t kPrecision = 64;
constexpr mpfr_exp_t kMaxExponent = 16384;
constexpr mpfr_exp_t kMinNormalExponent = 1 - ExtendedBits::kBias + 1;
constexpr mpfr_exp_t kMinExponent = kMinNormalExponent - 63;
static_assert(kMinNormalExponent == -16381 && kMinExponent == -16444);

constexpr int kLimbBits = GMP_NUMB_BITS;
static_assert(kLimbBits == 64 || kLimbBits == 32);
constexpr int kLimbs = 64 / kLimbBits;

// Sets the 80-bit exponent range for its lifetime; the caller's range and flags come back.
class ExtendedExponentRange {
public:
    ExtendedExponentRange()
        : min_(mpfr_get_emin()), max_(mpfr_get_emax()), flags_(mpfr_flags_save()) {
        mpfr_set_emin(kMinExponent);
        mpfr_set_emax(kMaxExponent);
    }
    ~ExtendedExponentRange() {
        mpfr_set_emin(min_);
        mpfr_set_emax(max_);
        mpfr_flags_restore(flags_, MPFR_FLAGS_ALL);
    }
    ExtendedExponentRange(const ExtendedExponentRange&) = delete;
    ExtendedExponentRange& operator=(const ExtendedExponentRange&) = delete;

private:
    mpfr_exp_t min_;
    mpfr_exp_t max_;
    mpfr_flags_t flags_;
};

// A 64-bit MPFR number whose significand lives in this object (MPFR's custom interface): no
// allocation. Not copyable, as MPFR points into it.
class MpfrExtended {
public:
    MpfrExtended() { mpfr_custom_init_set(value_, MPFR_ZERO_KIND, 0, kPrecision, limbs_); }

    explicit MpfrExtended(const ExtendedBits& bits) {
        const int sign = bits.negative ? -1 : 1;
        std::uint64_t significand = bits.significand;
        if (bits.biased_exponent == ExtendedBits::kMaxBiasedExponent) {
            const int kind =
                significand == ExtendedBits::kIntegerBit ? MPFR_INF_KIND : MPFR_NAN_KIND;
            mpfr_custom_init_set(value_, sign * kind, 0, kPrecision, limbs_);
            return;
        }
        if (significand == 0) {
            mpfr_custom_init_set(value_, sign * MPFR_ZERO_KIND, 0, kPrecision, limbs_);
            return;
        }
        // A subnormal is normalised; so is an unnormal, which only hand-made fields hold.
        const int shift = std::countl_zero(significand);
        significand <<= shift;
        const mpfr_exp_t biased = bits.biased_exponent == 0 ? 1 : bits.biased_exponent;
        const mpfr_exp_t exponent = biased - ExtendedBits::kBias + 1 - shift;
        SetSignificand(significand);
        mpfr_custom_init_set(value_, sign * MPFR_REGULAR_KIND, exponent, kPrecision, limbs_);
    }

    MpfrExtended(const MpfrExtended&) = delete;
    MpfrExtended& operator=(const MpfrExtended&) = delete;

    mpfr_ptr get() { return value_; }

    // The fields of the value, after the rounding to the subnormals' coarser grid that
    // `ternary` (the sign of the first rounding's error) lets MPFR do without double rounding.
    ExtendedBits Fields(int ternary) {
        mpfr_subnormalize(value_, ternary, MPFR_RNDN);
        const int kind = mpfr_custom_get_kind(value_);
        const bool negative = kind < 0;
        switch (kind < 0 ? -kind : kind) {
            case MPFR_NAN_KIND:
                return kDefaultNaN;
            case MPFR_INF_KIND:
                return ExtendedBits{ExtendedBits::kIntegerBit, ExtendedBits::kMaxBiasedExponent,
                                    negative};
            case MPFR_ZERO_KIND:
                return ExtendedBits{0, 0, negative};
            default:
                break;
        }
        const mpfr_exp_t exponent = mpfr_custom_get_exp(value_);
        const std::uint64_t significand = Significand();
        if (exponent >= kMinNormalExponent) {
            return ExtendedBits{significand,
                                static_cast<std::uint16_t>(exponent - kMinNormalExponent + 1),
                                negative};
        }
        return ExtendedBits{significand >> (kMinNormalExponent - exponent), 0, negative};
    }

private:
    void SetSignificand(std::uint64_t significand) {
        for (int i = 0; i < kLimbs; ++i) {
            limbs_[i] = static_cast<mp_limb_t>(significand >> (i * kLimbBits));
        }
    }
    std::uint64_t Significand() const {
        std::uint64_t significand = 0;
        for (int i = 0; i < kLimbs; ++i) {
            significand |= static_cast<std::uint64_t>(limbs_[i]) << (i * kLimbBits);
        }
        return significand;
    }

    mp_limb_t limbs_[kLimbs] = {};
    mpfr_t value_;
};

}  // namespace

ExtendedBits RoundedToExtended(MpfrUnary f, const ExtendedBits& x) {
    const ExtendedExponentRange range;
    MpfrExtended argument(x);
    MpfrExtended result;
    return result.Fields(f(result.get(), argument.get(), MPFR_RNDN));
}

ExtendedBits RoundedToExtended(MpfrBinary f, const ExtendedBits& a, const ExtendedBits& b) {
    const ExtendedExponentRange range;
    MpfrExtended left(a);
    MpfrExtended right(b);
    MpfrExtended result;
    return result.Fields(f(result.get(), left.get(), right.get(), MPFR_RNDN));
}

SineAndCosineBits RoundedSineAndCosine(const ExtendedBits& x) {
    const ExtendedExponentRange range;
    MpfrExtended argument(x);
    MpfrExtended sine;
    MpfrExtended cosine;
    // s + 4c, each 0 when exact, 1 when rounded up, 2 when rounded down.
    const int both = mpfr_sin_cos(sine.get(), cosine.get(), argument.get(), MPFR_RNDN);
    const auto ternary = [](int code) { return code == 0 ? 0 : (code == 1 ? 1 : -1); };
    return {sine.Fields(ternary(both % 4)), cosine.Fields(ternary(both / 4))};
}

ExtendedBits RoundedToExtended(long double value) {
    MpfrExtended result;
    // Rounded to 64 bits in MPFR's own wide range, then brought into the 80-bit one.
    const int ternary = mpfr_set_ld(result.get(), value, MPFR_RNDN);
    const ExtendedExponentRange range;
    return result.Fields(mpfr_check_range(result.get(), ternary, MPFR_RNDN));
}

long double ToLongDouble(const ExtendedBits& bits) {
    MpfrExtended value(bits);
    return mpfr_get_ld(value.get(), MPFR_RNDN);
}

}  // namespace calc
