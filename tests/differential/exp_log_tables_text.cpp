#include "tests/differential/exp_log_tables_text.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "tests/differential/exact_reference.h"

namespace calc::reference {

namespace {

constexpr mpfr_prec_t kTablePrecision = 512;

// The words of round(|value| x 2^scale), from the top; the value must fit `words` words.
std::string Words(mpfr_srcptr value, long scale, int words) {
    Mpfr whole(kTablePrecision);
    mpfr_abs(whole.get(), value, MPFR_RNDN);
    mpfr_mul_2si(whole.get(), whole.get(), scale, MPFR_RNDN);
    mpfr_round(whole.get(), whole.get());
    std::string text;
    for (int i = words - 1; i >= 0; --i) {
        Mpfr word(kTablePrecision);
        mpfr_div_2ui(word.get(), whole.get(), 64 * i, MPFR_RNDN);
        mpfr_floor(word.get(), word.get());
        Mpfr rest(kTablePrecision);
        mpfr_mul_2ui(rest.get(), word.get(), 64 * i, MPFR_RNDN);
        mpfr_sub(whole.get(), whole.get(), rest.get(), MPFR_RNDN);
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%016llXu",
                      static_cast<unsigned long long>(GetUnsigned64(word.get())));
        text += (text.empty() ? "" : ", ") + std::string(hex);
    }
    return text;
}

std::string Value(const std::function<void(mpfr_ptr)>& make, long scale, int words) {
    Mpfr value(kTablePrecision);
    make(value.get());
    return Words(value.get(), scale, words);
}

void Ln2(mpfr_ptr out) { mpfr_const_log2(out, MPFR_RNDN); }

}  // namespace

std::string ExpLogTablesText() {
    std::string text =
        "#pragma once\n"
        "\n"
        "// Written by tests/differential/exp_log_tables_writer.cpp; do not edit. Correctly\n"
        "// rounded constants of the fixed-point e^x and ln (fast_exp_log.cpp), as words from the\n"
        "// top.\n"
        "\n"
        "#include <cstdint>\n"
        "\n"
        "namespace calc::exp_log_tables {\n"
        "\n"
        "// clang-format off\n";
    text += "// 256 / ln 2 x 2^55.\ninline constexpr std::uint64_t kExpIndexScale = " +
            Value(
                [](mpfr_ptr v) {
                    Ln2(v);
                    mpfr_ui_div(v, 256, v, MPFR_RNDN);
                },
                55, 1) +
            ";\n";
    text += "// ln 2 / 256 x 2^192.\ninline constexpr std::uint64_t kExpStep[3] = {" +
            Value(
                [](mpfr_ptr v) {
                    Ln2(v);
                    mpfr_div_2ui(v, v, 8, MPFR_RNDN);
                },
                192, 3) +
            "};\n";
    text += "// ln 2 x 2^128.\ninline constexpr std::uint64_t kLn2[2] = {" + Value(Ln2, 128, 2) +
            "};\n\n";
    text +=
        "// 2^(j / 256) x 2^127 for j = 0 ... 255.\n"
        "inline constexpr std::uint64_t kExp2Fraction[256][2] = {\n";
    for (int j = 0; j < 256; ++j) {
        text += "    {" +
                Value(
                    [j](mpfr_ptr v) {
                        mpfr_set_ui(v, j, MPFR_RNDN);
                        mpfr_div_2ui(v, v, 8, MPFR_RNDN);
                        mpfr_ui_pow(v, 2, v, MPFR_RNDN);
                    },
                    127, 2) +
                "},\n";
    }
    text += "};\n\n";
    text +=
        "// For c = j / 256, j = 181 ... 362 (c from sqrt(2) / 2 to sqrt(2)): r, 1 / c rounded to\n"
        "// 16 fraction bits, and -ln r x 2^128, rounded, as its sign and magnitude.\n"
        "struct LnReciprocal {\n"
        "    std::uint32_t reciprocal;  // r x 2^16\n"
        "    bool negative;\n"
        "    std::uint64_t log[2];\n"
        "};\n"
        "inline constexpr int kLnFirstIndex = 181;\n"
        "inline constexpr LnReciprocal kLnReciprocal[182] = {\n";
    for (int j = 181; j <= 362; ++j) {
        Mpfr r(kTablePrecision);
        mpfr_set_ui(r.get(), 256u << 16, MPFR_RNDN);
        mpfr_div_ui(r.get(), r.get(), j, MPFR_RNDN);
        mpfr_round(r.get(), r.get());
        const unsigned long scaled = mpfr_get_ui(r.get(), MPFR_RNDN);
        mpfr_div_2ui(r.get(), r.get(), 16, MPFR_RNDN);
        mpfr_log(r.get(), r.get(), MPFR_RNDN);
        mpfr_neg(r.get(), r.get(), MPFR_RNDN);
        text += "    {" + std::to_string(scaled) + ", " +
                (mpfr_sgn(r.get()) < 0 ? "true" : "false") + ", {" + Words(r.get(), 128, 2) +
                "}},\n";
    }
    text += "};\n// clang-format on\n\n}  // namespace calc::exp_log_tables\n";
    return text;
}

}  // namespace calc::reference
