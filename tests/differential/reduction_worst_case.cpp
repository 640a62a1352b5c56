// The 80-bit arguments nearest a multiple of pi/2, exponent by exponent: how small the reduced
// argument of the fast sine and cosine can get, which sizes the 2/pi bits they keep.
//   build/dev/tests/differential/calc87_reduction_worst_case
// For x = m 2^e (m < 2^64 an integer) the reduced argument is pi/2 times the distance d of
// m beta, beta = 2^e 2/pi, to the nearest integer. Over 1 <= m < 2^64 the smallest d belongs
// to the largest continued-fraction denominator q of beta below 2^64 (Lagrange: no m below
// the next denominator comes nearer), so one expansion per exponent gives the exact minimum,
// smaller m (values of lower exponents) included. Prints, for e = -1 (x up to 2^63) down to
// e = -64 (x from 1/2), the argument and log2 d; then the smallest.

#include <mpfr.h>

#include <cstdint>
#include <cstdio>

#include "core/uint128.h"
#include "tests/differential/exact_reference.h"

namespace {

using calc::UInt128;
using calc::reference::Mpfr;
using calc::reference::SetUnsigned64;

// About 2 log2 q bits go per expansion; 2^64 leaves all but a few hundred of these.
constexpr mpfr_prec_t kPrecision = 2048;

struct Nearest {
    std::uint64_t m;
    double log2_distance;
};

Nearest NearestMultiple(long e) {
    Mpfr beta(kPrecision);
    mpfr_const_pi(beta.get(), MPFR_RNDN);
    mpfr_ui_div(beta.get(), 2, beta.get(), MPFR_RNDN);
    mpfr_mul_2si(beta.get(), beta.get(), e, MPFR_RNDN);
    // Convergent denominators q(-1) = 0, q(0) = 1, q(n) = a(n) q(n-1) + q(n-2).
    UInt128 before = 0;
    UInt128 q = 1;
    Mpfr rest(kPrecision);
    mpfr_set(rest.get(), beta.get(), MPFR_RNDN);
    Mpfr term(kPrecision);
    const UInt128 limit = ~std::uint64_t{0};
    for (;;) {
        mpfr_frac(rest.get(), rest.get(), MPFR_RNDN);
        if (mpfr_zero_p(rest.get())) break;
        mpfr_ui_div(rest.get(), 1, rest.get(), MPFR_RNDN);
        mpfr_floor(term.get(), rest.get());
        if (mpfr_cmp_d(term.get(), 0x1p64) >= 0) break;
        const UInt128 next = calc::reference::GetUnsigned64(term.get()) * q + before;
        if (next > limit) break;
        before = q;
        q = next;
    }
    const auto m = static_cast<std::uint64_t>(q);
    Mpfr product(kPrecision);
    SetUnsigned64(product.get(), m);
    mpfr_mul(product.get(), product.get(), beta.get(), MPFR_RNDN);
    mpfr_frac(product.get(), product.get(), MPFR_RNDN);
    if (mpfr_cmp_d(product.get(), 0.5) > 0) mpfr_ui_sub(product.get(), 1, product.get(), MPFR_RNDN);
    mpfr_log2(product.get(), product.get(), MPFR_RNDN);
    return {m, mpfr_get_d(product.get(), MPFR_RNDN)};
}

}  // namespace

int main() {
    double smallest = 0;
    for (long e = -1; e >= -64; --e) {
        const Nearest n = NearestMultiple(e);
        std::printf("x = 0x%016llx p%ld  log2 d = %.2f\n", static_cast<unsigned long long>(n.m), e,
                    n.log2_distance);
        if (n.log2_distance < smallest) smallest = n.log2_distance;
    }
    std::printf("smallest log2 d = %.2f\n", smallest);
}
