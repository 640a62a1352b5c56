// The conversions against glibc's exact digits and correct rounding, on random values and
// texts. CALC87_DIFF_COUNT sets the number of cases per generator (default 100000) and
// CALC87_DIFF_SEED varies the random sequence, for longer runs than CI's.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <ostream>
#include <random>
#include <string>

#include "core/faults.h"
#include "core/number_text.h"
#include "tests/differential/differential_run.h"
#include "tests/reference/random_numbers.h"
#include "tests/reference/reference_number.h"

namespace calc::reference {
namespace {

// strtol gives 0 for text with no digits, so such a setting runs no cases; an unset or empty
// variable gives 100000.
long CaseCount() { return EnvironmentNumber("CALC87_DIFF_COUNT", 100000); }

// Even cases use the comma and odd ones the period, so each generator covers both marks almost
// equally.
char MarkFor(long index) { return index % 2 == 0 ? ',' : '.'; }

// The name both seeds the generator's sequence through Generator and names the test instance.
struct ValueGenerator {
    const char* name;
    long double (*next)(std::mt19937_64&);
};

// Lets gtest print the parameter by its name.
void PrintTo(const ValueGenerator& g, std::ostream* out) { *out << g.name; }

class FormatDifferential : public ::testing::TestWithParam<ValueGenerator> {};

// Each value is formatted by the core and by the reference. The layout check also runs when the
// two agree, so a reference that breaks the layout still fails.
TEST_P(FormatDifferential, MatchesExactDigitsRoundedHalfUp) {
    std::mt19937_64 random = Generator(GetParam().name);
    Mismatches mismatches;
    const long count = CaseCount();
    for (long i = 0; i < count; ++i) {
        // The value is drawn before anything else in the case, so the draws for a given seed stay
        // the same from run to run.
        const long double value = GetParam().next(random);
        const char mark = MarkFor(i);
        const std::string expected = ExpectedFormat(value, mark);
        const std::string got = FormatNumber(value, mark);
        if (got != expected || !FollowsFormatLayout(got, mark)) {
            // Shows the bits in hex and the first 60 characters of the exact decimal expansion.
            mismatches.Report("value " + BitsHex(value) + " (" + ExactFixed(value).substr(0, 60) +
                              "...), mark '" + mark + "': expected \"" + expected + "\", got \"" +
                              got + "\"");
        }
    }
    // Count holds every mismatch, including those past the ten reported in full.
    EXPECT_EQ(mismatches.Count(), 0) << "of " << count << " values";
}

INSTANTIATE_TEST_SUITE_P(Values, FormatDifferential,
                         ::testing::Values(ValueGenerator{"RandomDoubles", RandomDouble},
                                           ValueGenerator{"RandomExtended", RandomExtended},
                                           ValueGenerator{"NearHalfUpTies", NearSixteenthDigitTie}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TextGenerator {
    const char* name;
    std::string (*next)(std::mt19937_64&, char mark);
};

void PrintTo(const TextGenerator& g, std::ostream* out) { *out << g.name; }

class ParseDifferential : public ::testing::TestWithParam<TextGenerator> {};

// When the reference rejects a text, the core must throw EConvertError with exactly
// ConversionMessage(text) as its message.
TEST_P(ParseDifferential, MatchesCorrectRoundingAndSyntax) {
    std::mt19937_64 random = Generator(GetParam().name);
    Mismatches mismatches;
    const long count = CaseCount();
    for (long i = 0; i < count; ++i) {
        const char mark = MarkFor(i);
        const std::string text = GetParam().next(random, mark);
        const std::optional<long double> expected = ExpectedParse(text, mark);
        // Long texts are cut to 80 characters, and the full length is shown beside them.
        const std::string shown = "\"" + text.substr(0, 80) + (text.size() > 80 ? "...\"" : "\"") +
                                  " (" + std::to_string(text.size()) + " chars, mark '" + mark +
                                  "'): ";
        try {
            // An exception of any other type propagates and fails the test.
            const long double got = ParseNumber(text, mark);
            if (!expected) {
                mismatches.Report(shown + "expected a conversion error, got " + BitsHex(got));
            } else if (!SameBits(got, *expected)) {
                mismatches.Report(shown + "expected " + BitsHex(*expected) + ", got " +
                                  BitsHex(got));
            }
        } catch (const EConvertError& e) {
            if (expected) {
                mismatches.Report(shown + "expected " + BitsHex(*expected) +
                                  ", got a conversion error");
            } else if (e.Message() != ConversionMessage(text)) {
                mismatches.Report(shown + "wrong message \"" + e.Message().substr(0, 120) + "\"");
            }
        }
    }
    EXPECT_EQ(mismatches.Count(), 0) << "of " << count << " texts";
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseDifferential,
                         ::testing::Values(TextGenerator{"RandomDecimals", RandomDecimalText},
                                           TextGenerator{"NearHalfway", NearHalfwayText},
                                           TextGenerator{"RandomCharacters", RandomCharacterText}),
                         [](const auto& info) { return std::string(info.param.name); });

// The judge itself, on cases whose answers are known by hand.
TEST(Reference, KnowsTheWorkedExamples) {
    struct Row {
        long double value;
        const char* text;
    };
    // 1/3 keeps 15 significant digits, and 999999999999999.9 rounds up into exponent form as 1E15.
    // 1234567890123455 is a tie at the fifteenth digit, and half-up makes the last digit 6.
    const Row rows[] = {
        {1.0L / 3, "0,333333333333333"},
        {static_cast<double>(0.1) + static_cast<double>(0.2), "0,3"},
        {999999999999999.9, "1E15"},
        {0.000099999999999999995, "0,0001"},
        {1234567890123455, "1,23456789012346E15"},  // exact tie: up
        {std::nextafter(0.0, 1.0), "4,94065645841247E-324"},
        {LDBL_MAX, "1,18973149535723E4932"},
        {-1.5e-7, "-1,5E-7"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ExpectedFormat(row.value, ','), row.text);
        EXPECT_TRUE(FollowsFormatLayout(row.text, ','));
    }
    // Each of these breaks the layout: a trailing zero, a leading zero, a padded exponent, an
    // exponent where plain digits fit, plain digits where an exponent is due, or sixteen digits.
    for (const char* bad : {"1,50", "01", "1E015", "1E3", "0,00001", "1234567890123456"}) {
        EXPECT_FALSE(FollowsFormatLayout(bad, ',')) << bad;
    }

    // The syntax edges; tests/core holds the full table of examples for the core.
    const struct {
        const char* text;
        long double value;
    } numbers[] = {
        {" +1,5E-3 ", 0.0015L}, {",E5", 0},
        {"1,E5", 1e5},          {"5e-", 5},
        {"1E0500", 1e500L},     {"1E-0000000000499", 1e-499L},
        {"1E1499", 1e1499L},
    };
    for (const auto& number : numbers) {
        EXPECT_EQ(ExpectedParse(number.text, ','), number.value) << number.text;
    }
    // Both forms of minus zero keep the sign of zero.
    EXPECT_TRUE(std::signbit(*ExpectedParse("-,", ',')));
    EXPECT_TRUE(std::signbit(*ExpectedParse("-0", ',')));
    EXPECT_EQ(ExpectedParse("1.5", '.'), 1.5L);
    for (const char* bad :
         {"",       " ",      "+",      "-",       "--5",     "- 5",     "5.5",  "5,5,5",
          "E5",     "1E2,5",  "1 E2",   "1E 2",    "1 000",   "12a",     "5\t",  "1E4933",
          "2E4932", "1E4999", "1E5000", "1E-5000", "1E49999", "1E-5999", "1E++5"}) {
        EXPECT_FALSE(ExpectedParse(bad, ',')) << bad;
    }
    // The explicit length makes the NUL part of the text, so a trailing NUL is rejected.
    EXPECT_FALSE(ExpectedParse(std::string("5\0", 2), ','));
    EXPECT_FALSE(ExpectedParse("1,5", '.'));
    // Above the largest value by less than half a step: rounds to it, yet is no number.
    EXPECT_EQ(ExpectedParse(ExactFixed(LDBL_MAX), '.'), LDBL_MAX);
    // The added digits put the text past LDBL_MAX, so it is rejected even though it would round to
    // LDBL_MAX.
    EXPECT_FALSE(ExpectedParse(ExactFixed(LDBL_MAX) + ".0001", '.'));
}

TEST(Reference, BuildsExactHalfwayPoints) {
    const long double one = 1.0L;
    const long double above = std::nextafter(one, 2.0L);
    // The 80-bit step at 1 is 2^-63, so the halfway point is 1 + 2^-64, and its decimal expansion
    // is exact.
    const std::string half = HalfwayFixed(one, above);
    EXPECT_EQ(half, "1.0000000000000000000542101086242752217003726400434970855712890625");
    // Ties go to the even neighbour, the least bit further to the odd one.
    EXPECT_EQ(ExpectedParse(half, '.'), one);
    EXPECT_EQ(ExpectedParse(half + "1", '.'), above);
}

}  // namespace
}  // namespace calc::reference
