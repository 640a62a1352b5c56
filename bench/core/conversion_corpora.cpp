/*
 * Builds the named corpora the conversion benchmarks cycle through: a fixed table of values and of
 * texts, random finite doubles and 80-bit values each paired with a text printed from it, long
 * random digit runs, and texts near the midpoints between 80-bit values. Every random generator is
 * seeded with the same constant and reseeded on each call, so every run sees the same corpora.
 * Text-only corpora leave their values empty, and the benchmarks read that as parse only.
 */
#include "bench/core/conversion_corpora.h"

#include <cstdio>
#include <random>

#include "tests/reference/random_numbers.h"

namespace calc::bench {

namespace {

using calc::reference::NearHalfwayText;
using calc::reference::RandomDouble;
using calc::reference::RandomExtended;

// Each generated corpus has this many entries; the two table lists are fixed and have their own
// sizes.
constexpr int kCorpusSize = 4096;

// v == v is false only for NaN, and v - v is NaN rather than 0 for either infinity, so only finite
// values pass.
bool Finite(long double v) { return v == v && v - v == 0; }

// Draws from `next` until kCorpusSize values are kept; with finite_only set, NaNs and infinities
// are dropped and drawing goes on, so the result is always full.
std::vector<long double> Values(long double (*next)(std::mt19937_64&), bool finite_only) {
    // Same seed on each call, so the doubles and the extended corpora start from the same
    // generator state.
    std::mt19937_64 random(87);
    std::vector<long double> values;
    while (values.size() < kCorpusSize) {
        const long double v = next(random);
        if (!finite_only || Finite(v)) values.push_back(v);
    }
    return values;
}

// The values of the worked examples, and texts that name them.
const std::vector<long double> kTableValues = {5,
                                               -2.5,
                                               1234.5,
                                               1.0 / 3,
                                               2.0 / 3,
                                               100.0 / 3,
                                               0.1 + 0.2,
                                               1.4142135623730951,
                                               3.141592653589793,
                                               1e14,
                                               999999999999999.0,
                                               999999999999999.9,
                                               1e15,
                                               1e16,
                                               1234567890123456.0,
                                               123456789012345678.0,
                                               2432902008176640000.0,
                                               0.0001,
                                               0.000123456,
                                               0.000099999999999999995,
                                               0.00001,
                                               -1.5e-7,
                                               1e100,
                                               1.7976931348623157e308,
                                               4.9406564584124654e-324,
                                               1e500L,
                                               0.0};
// Parse-only entries with signs, blanks, leading zeros, a bare exponent letter and large exponents
// both ways. The two table lists differ in length (27 values, 28 texts), so unlike the random
// corpora a text need not name the value at its index.
const std::vector<std::string> kTableTexts = {"5",
                                              " 5 ",
                                              "+5",
                                              "5.",
                                              "-5",
                                              ".5",
                                              "00012.3400",
                                              "1E5",
                                              "1e5",
                                              "1E+5",
                                              "1.E5",
                                              "1.5E-3",
                                              "5E",
                                              "1E0500",
                                              "1E4932",
                                              "1E-400",
                                              "123456789012345678901234567890",
                                              "0.333333333333333",
                                              "33.3333333333333",
                                              "1.4142135623731",
                                              "3.14159265358979",
                                              "1.23456789012346E15",
                                              "2.43290200817664E18",
                                              "0.000123456",
                                              "-1.5E-7",
                                              "1.79769313486232E308",
                                              "4.94065645841247E-324",
                                              "1.18973149535723E4932"};

// Prints each value with `format` into a 64-character buffer, so text i names values[i]; "%.17Lg"
// gives 17 significant digits, enough to round-trip a double, and "%.21Le" gives 22.
std::vector<std::string> Texts(const char* format, const std::vector<long double>& values) {
    std::vector<std::string> texts;
    for (long double v : values) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, v);
        texts.emplace_back(buffer);
    }
    return texts;
}

// Each text has 30 to 199 digits (30 + 0..169) and one '.', put before digit `point`, which lies
// in 1..length-1, so at least one digit stands on each side: length 30 with point 29 gives 29
// digits, '.', then one digit. Leading zeros can occur.
std::vector<std::string> LongDigitTexts() {
    std::mt19937_64 random(87);
    std::vector<std::string> texts;
    for (int i = 0; i < kCorpusSize; ++i) {
        const int length = 30 + static_cast<int>(random() % 170);
        const int point = 1 + static_cast<int>(random() % (length - 1));
        std::string text;
        for (int j = 0; j < length; ++j) {
            if (j == point) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        texts.push_back(text);
    }
    return texts;
}

// Exact midpoints between neighbouring 80-bit values and texts a hair from them: the cases
// the tabled powers cannot decide.
std::vector<std::string> HalfwayTexts() {
    // Reseeded like the others, so the halfway texts repeat exactly from run to run.
    std::mt19937_64 random(87);
    std::vector<std::string> texts;
    // '.' is passed as the decimal mark, the same mark the benchmarks parse with.
    for (int i = 0; i < kCorpusSize; ++i) texts.push_back(NearHalfwayText(random, '.'));
    return texts;
}

}  // namespace

// Generates the random values once and derives the texts from those same vectors, so in "doubles"
// and "extended" text i is the printed form of value i. Only the first three corpora carry values
// for the formatting benchmarks.
std::vector<Corpus> Corpora() {
    // true keeps only finite values, so each printed text is a digit string with an exponent.
    const auto doubles = Values(RandomDouble, true);
    const auto extended = Values(RandomExtended, true);
    return {
        {"table", kTableValues, kTableTexts},
        {"doubles", doubles, Texts("%.17Lg", doubles)},
        {"extended", extended, Texts("%.21Le", extended)},
        {"long", {}, LongDigitTexts()},
        {"halfway", {}, HalfwayTexts()},
    };
}

}  // namespace calc::bench
