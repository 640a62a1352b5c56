#include "tests/differential/reduction_constants.h"

#include <mpfr.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/differential/exact_reference.h"

namespace calc::reference {

namespace {

// Far beyond the 320 bits kept: the bounds below settle every word.
constexpr mpfr_prec_t kPrecision = 1024;

// floor(c x 2^scale) as 64-bit words, most significant first, from c's lower and upper
// bounds: where both give the same words they are the floor of c itself, whatever MPFR's
// error. `round` adds 1/2 first (nearest, no tie, as c is irrational).
std::vector<std::uint64_t> Words(void (*bounds)(mpfr_ptr, mpfr_rnd_t, mpfr_rnd_t), long scale,
                                 int count, bool round) {
    std::vector<std::uint64_t> result[2];
    const mpfr_rnd_t directions[2][2] = {{MPFR_RNDD, MPFR_RNDU}, {MPFR_RNDU, MPFR_RNDD}};
    for (int side = 0; side < 2; ++side) {
        Mpfr c(kPrecision);
        bounds(c.get(), directions[side][0], directions[side][1]);
        mpfr_mul_2si(c.get(), c.get(), scale, MPFR_RNDN);  // exact
        if (round) mpfr_add_d(c.get(), c.get(), 0.5, directions[side][0]);
        Mpfr word(kPrecision);
        for (int i = count - 1; i >= 0; --i) {
            // word i from the top: floor(c / 2^(64 i)) mod 2^64
            mpfr_div_2si(word.get(), c.get(), 64L * i, MPFR_RNDN);
            mpfr_floor(word.get(), word.get());
            mpfr_div_2si(word.get(), word.get(), 64, MPFR_RNDN);
            mpfr_frac(word.get(), word.get(), MPFR_RNDN);
            mpfr_mul_2si(word.get(), word.get(), 64, MPFR_RNDN);
            result[side].push_back(GetUnsigned64(word.get()));
        }
    }
    if (result[0] != result[1]) {
        std::fprintf(stderr, "the bounds disagree: raise kPrecision\n");
        std::abort();
    }
    return result[0];
}

// 2/pi: pi rounded one way, the quotient the other, so that the directions agree.
void TwoOverPiBound(mpfr_ptr out, mpfr_rnd_t quotient, mpfr_rnd_t pi) {
    mpfr_const_pi(out, pi);
    mpfr_ui_div(out, 2, out, quotient);
}

void HalfPiBound(mpfr_ptr out, mpfr_rnd_t direction, mpfr_rnd_t /*unused*/) {
    mpfr_const_pi(out, direction);
    mpfr_div_2ui(out, out, 1, direction);
}

std::string Line(const char* format, std::uint64_t word) {
    char text[64];
    std::snprintf(text, sizeof text, format, word);
    return text;
}

}  // namespace

std::string ReductionConstantsHeader() {
    std::string text =
        "#pragma once\n\n"
        "// Written by calc87_write_reduction_constants (tests/differential/"
        "reduction_constants.cpp),\n"
        "// from GNU MPFR; do not edit. A test writes it again and compares.\n\n"
        "#include <cstdint>\n\n"
        "namespace calc::trigonometry {\n\n"
        "// clang-format off\n"
        "// floor(2/pi x 2^320), most significant word first.\n"
        "inline constexpr std::uint64_t kTwoOverPi[5] = {\n";
    for (const std::uint64_t word : Words(TwoOverPiBound, 320, 5, false)) {
        text += Line("    0x%016" PRIX64 "u,\n", word);
    }
    text +=
        "};\n"
        "// pi/2 x 2^127 rounded to nearest, most significant word first.\n"
        "inline constexpr std::uint64_t kHalfPi[2] = {\n";
    for (const std::uint64_t word : Words(HalfPiBound, 127, 2, true)) {
        text += Line("    0x%016" PRIX64 "u,\n", word);
    }
    text += "};\n// clang-format on\n\n}  // namespace calc::trigonometry\n";
    return text;
}

}  // namespace calc::reference
