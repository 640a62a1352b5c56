// calc87 beside glibc and bare GNU MPFR at precision 64, in CPU time, as Markdown tables:
// every conversion corpus (ParseNumber against strtold_l and mpfr_strtofr, FormatNumber
// against snprintf "%.14Le" and mpfr_snprintf "%.14Re"), then every key pressed as the window
// presses it (bench/core/key_press_time.h) beside the bare library function on the same
// operand. A conversion figure is the least of seven passes over the corpus, per item.

#include <locale.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/core/conversion_corpora.h"
#include "bench/core/key_press_time.h"
#include "core/faults.h"
#include "core/key_table.h"
#include "core/number_text.h"

namespace {

using calc::bench::ThreadNanoseconds;

// Every timed result is stored here; a volatile write cannot be dropped, so the call producing it
// is not optimized away.
volatile long double g_sink;  // keeps every result alive

// One "C" locale for strtold_l, made on first use, so '.' is the decimal point whatever the
// environment.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// The bare MPFR number every call works on: 64 bits, MPFR's default exponent range.
mpfr_ptr Scratch(int which) {
    // Index 0 holds the operand and the result, index 1 the second operand. They are initialised
    // once by the lambda on the first call and kept for the process; `which` must be 0 or 1.
    static mpfr_t numbers[2];
    static const bool ready = [] {
        for (auto& n : numbers) mpfr_init2(n, 64);
        return true;
    }();
    (void)ready;
    return numbers[which];
}

// Runs f over every item seven times and returns the lowest pass time divided by the item count,
// on this thread's CPU clock: 409,600 ns over 4096 items gives 100 ns per item.
template <typename Item>
double LeastPerItem(const std::vector<Item>& items, const std::function<void(const Item&)>& f) {
    double least = 1e300;
    for (int pass = 0; pass < 7; ++pass) {
        const double start = ThreadNanoseconds();
        for (const Item& item : items) f(item);
        least = std::min(least, (ThreadNanoseconds() - start) / static_cast<double>(items.size()));
    }
    return least;
}

void ConversionTables() {
    const auto corpora = calc::bench::Corpora();
    std::printf(
        "| corpus | ParseNumber ns | strtold_l ns | speed-up | mpfr_strtofr ns | speed-up |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    for (const calc::bench::Corpus& c : corpora) {
        const double ours = LeastPerItem<std::string>(c.texts, [](const std::string& t) {
            try {
                // Rejected texts are swallowed so a pass always covers the whole corpus.
                g_sink = calc::ParseNumber(t, '.');
            } catch (const calc::EConvertError&) {
            }
        });
        const double glibc = LeastPerItem<std::string>(c.texts, [](const std::string& t) {
            g_sink = strtold_l(t.c_str(), nullptr, CLocale());
        });
        const double mpfr = LeastPerItem<std::string>(c.texts, [](const std::string& t) {
            // MPFR parses into 64 bits and the result is then rounded to long double, so its
            // figure includes that conversion.
            mpfr_strtofr(Scratch(0), t.c_str(), nullptr, 10, MPFR_RNDN);
            g_sink = mpfr_get_ld(Scratch(0), MPFR_RNDN);
        });
        // Each speed-up is the library's time over ours: above 1 means calc87 is faster.
        std::printf("| %s | %.1f | %.1f | %.2f× | %.1f | %.2f× |\n", c.name.c_str(), ours, glibc,
                    glibc / ours, mpfr, mpfr / ours);
    }
    std::printf(
        "\n| corpus | FormatNumber ns | snprintf ns | speed-up | mpfr_snprintf ns | speed-up |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    for (const calc::bench::Corpus& c : corpora) {
        // Text-only corpora have no values to format.
        if (c.values.empty()) continue;
        // Shared by the two lambdas that capture it by reference.
        char buffer[64];
        const double ours = LeastPerItem<long double>(c.values, [](const long double& v) {
            // The text's length is stored so the formatted result is used.
            g_sink = static_cast<long double>(calc::FormatNumber(v, '.').size());
        });
        const double glibc = LeastPerItem<long double>(c.values, [&](const long double& v) {
            g_sink = std::snprintf(buffer, sizeof buffer, "%.14Le", v);
        });
        const double mpfr = LeastPerItem<long double>(c.values, [&](const long double& v) {
            // The value is first copied into the 64-bit scratch number, and that copy is part of
            // the MPFR figure.
            mpfr_set_ld(Scratch(0), v, MPFR_RNDN);
            g_sink = mpfr_snprintf(buffer, sizeof buffer, "%.14Re", Scratch(0));
        });
        std::printf("| %s | %.1f | %.1f | %.2f× | %.1f | %.2f× |\n", c.name.c_str(), ours, glibc,
                    glibc / ours, mpfr, mpfr / ours);
    }
}

// A key's computation in glibc and in MPFR, on the operands the key is timed with.
struct LibraryCounterpart {
    // Name printed in the glibc column.
    const char* glibc_name;
    // Every counterpart takes two operands; one-operand functions go through GlibcOf, which
    // ignores the second.
    long double (*glibc)(long double, long double);
    // Called as mpfr(result, x, y).
    int (*mpfr)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr);
};

// Adapts a one-argument long double function to the two-operand slot by dropping y.
template <long double (*F)(long double)>
long double GlibcOf(long double x, long double) {
    return F(x);
}
// Adapts a one-operand MPFR function, fixing round-to-nearest and dropping y.
template <int (*F)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)>
int MpfrOf(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr) {
    return F(r, x, MPFR_RNDN);
}

long double Cotangent(long double x) { return 1 / tanl(x); }
// x! through the gamma function: tgammal(21) is 20! for the operand 20.
long double Factorial(long double x) { return tgammal(x + 1); }
// The y-th root of x as x^(1/y): for 12.5 and 3, powl(12.5, 1/3).
long double Root(long double x, long double y) { return powl(x, 1 / y); }
// Logarithm base x of y as ln y / ln x.
long double Logarithm(long double x, long double y) { return logl(y) / logl(x); }

int MpfrFactorial(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr) {
    // x is converted to an unsigned integer and its factorial rounded to 64 bits; 20 gives 20!.
    return mpfr_fac_ui(r, mpfr_get_ui(x, MPFR_RNDN), MPFR_RNDN);
}
int MpfrRoot(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr y) {
    // y converted to unsigned is the root's degree: 3 gives the cube root of x.
    return mpfr_rootn_ui(r, x, mpfr_get_ui(y, MPFR_RNDN), MPFR_RNDN);
}
int MpfrPower(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr y) { return mpfr_pow(r, x, y, MPFR_RNDN); }
// log base x of y: two logarithms and a quotient, as the key computes it.
int MpfrLogarithm(mpfr_ptr r, mpfr_srcptr x, mpfr_srcptr y) {
    mpfr_t ln_x;
    mpfr_init2(ln_x, 64);
    mpfr_log(ln_x, x, MPFR_RNDN);
    mpfr_log(r, y, MPFR_RNDN);
    const int ternary = mpfr_div(r, r, ln_x, MPFR_RNDN);
    mpfr_clear(ln_x);
    return ternary;
}

// Keyed by caption, or by "=after" plus the operation for keys that "=" completes; keys not listed
// get a row without library figures.
const std::vector<std::pair<std::string, LibraryCounterpart>>& Counterparts() {
    static const std::vector<std::pair<std::string, LibraryCounterpart>> table = {
        {"cos(x)", {"cosl", GlibcOf<cosl>, MpfrOf<mpfr_cos>}},
        {"sin(x)", {"sinl", GlibcOf<sinl>, MpfrOf<mpfr_sin>}},
        {"tg(x)", {"tanl", GlibcOf<tanl>, MpfrOf<mpfr_tan>}},
        {"ctg(x)", {"1 / tanl", GlibcOf<Cotangent>, MpfrOf<mpfr_cot>}},
        {"sqrt(x)", {"sqrtl", GlibcOf<sqrtl>, MpfrOf<mpfr_sqrt>}},
        {"10^x", {"exp10l", GlibcOf<exp10l>, MpfrOf<mpfr_exp10>}},
        {"ln", {"logl", GlibcOf<logl>, MpfrOf<mpfr_log>}},
        {"lg(x)", {"log10l", GlibcOf<log10l>, MpfrOf<mpfr_log10>}},
        {"x!", {"tgammal", GlibcOf<Factorial>, MpfrFactorial}},
        {"=aftersqrt(x)(y)", {"powl", Root, MpfrRoot}},
        {"=afterx^n", {"powl", powl, MpfrPower}},
        {"=afterlog(x)(y)", {"logl / logl", Logarithm, MpfrLogarithm}},
    };
    return table;
}

// 15 passes of 2000 calls, returning the lowest average per call in thread CPU nanoseconds.
double LeastCallNanoseconds(const std::function<void()>& call) {
    constexpr int kCalls = 2000;
    double least = 1e300;
    for (int pass = 0; pass < 15; ++pass) {
        const double start = ThreadNanoseconds();
        for (int i = 0; i < kCalls; ++i) call();
        least = std::min(least, (ThreadNanoseconds() - start) / kCalls);
    }
    return least;
}

void KeyRow(const std::string& name, double press, long double x, long double y) {
    const auto& table = Counterparts();
    // Linear search over the twelve rows.
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const auto& row) { return row.first == name; });
    if (found == table.end()) {
        std::printf("| %s | %.0f | | | |\n", name.c_str(), press);
        return;
    }
    const LibraryCounterpart& f = found->second;
    const double glibc = LeastCallNanoseconds([&] { g_sink = f.glibc(x, y); });
    // The MPFR figure includes setting both operands from long double and rounding the result
    // back, as the glibc call takes and returns long double.
    const double mpfr = LeastCallNanoseconds([&] {
        mpfr_set_ld(Scratch(0), x, MPFR_RNDN);
        mpfr_set_ld(Scratch(1), y, MPFR_RNDN);
        // The result overwrites Scratch(0), which is why the operand is set again on each call.
        f.mpfr(Scratch(0), Scratch(0), Scratch(1));
        g_sink = mpfr_get_ld(Scratch(0), MPFR_RNDN);
    });
    std::printf("| %s | %.0f | %s | %.0f | %.0f |\n", name.c_str(), press, f.glibc_name, glibc,
                mpfr);
}

void KeyTable() {
    using namespace calc::bench;
    // Each row sets the median press time from MedianPressNanoseconds beside the library figures
    // on the same operands.
    std::printf("\n| key | calc87 press ns | glibc | glibc ns | MPFR ns |\n");
    std::printf("|---|---:|---|---:|---:|\n");
    for (const calc::KeyOperation& key : calc::KeyTable()) {
        const std::string caption(key.caption);
        const std::string text = OrdinaryText(caption);
        // The library operand is the key's ordinary text parsed with the ',' mark: "12,5" gives
        // 12.5, "20" gives 20.
        const long double x = calc::ParseNumber(text == "," ? "12" : text, ',');
        // y = 0 goes unused: the one-operand counterparts ignore it.
        KeyRow(caption, MedianPressNanoseconds(caption, text, {}), x, 0);
    }
    for (const std::string& operation : kEqualsOperations) {
        // 12.5 and 3 are the operands typed and shown before "=".
        KeyRow("=after" + operation, MedianPressNanoseconds("=", "3", {"type:12,5", operation}),
               12.5L, 3);
    }
}

}  // namespace

// Conversion tables first, then the key table, all as Markdown on standard output.
int main() {
    ConversionTables();
    KeyTable();
}
