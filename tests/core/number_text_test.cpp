/*
 * Tests the conversion between extended values and display text in both directions, with either
 * ',' or '.' as the decimal separator. Formatting cases store only the comma text and derive the
 * dotted one. Parsing cases compare with SameValue, so -0 and every last bit count. Rejected texts
 * must throw EConvertError with a message that quotes the input verbatim, and both directions must
 * leave the floating-point exception flags as they found them.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/faults.h"
#include "extended_values.h"

namespace calc {
namespace {

using testing::kLargest;
using testing::kSmallestNormal;
using testing::kSmallestSubnormal;
using testing::SameValue;

struct FormatCase {
    Extended value;
    const char* comma_text;  // the "." text is the same with the separator swapped
};

TEST(NumberText, FormatsWithBothSeparators) {
    // The table pins where exponent form begins: 999999999999999 stays plain, but
    // 999999999999999.9 rounded to fifteen digits carries into 1E15. At the small end, 0.0001
    // stays plain and 0.00001 becomes 1E-5.
    const FormatCase cases[] = {
        {5.0, "5"},
        {-2.5, "-2,5"},
        {1234.5, "1234,5"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {100.0 / 3, "33,3333333333333"},
        {0.1 + 0.2, "0,3"},
        {std::sqrt(2.0), "1,4142135623731"},
        {3.141592653589793, "3,14159265358979"},
        {1e14, "100000000000000"},
        {999999999999999.0, "999999999999999"},
        {999999999999999.9, "1E15"},
        {1e15, "1E15"},
        {1e16, "1E16"},
        {1234567890123456.0, "1,23456789012346E15"},
        {123456789012345678.0, "1,23456789012346E17"},
        {2432902008176640000.0, "2,43290200817664E18"},
        {0.0001, "0,0001"},
        {0.000123456, "0,000123456"},
        {0.000099999999999999995, "0,0001"},
        {0.00001, "1E-5"},
        {-1.5e-7, "-1,5E-7"},
        {1e100, "1E100"},
        {DBL_MAX, "1,79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), "4,94065645841247E-324"},
        {FromBits({0xF9B2FF649B8695D7u, 18043, false}), "1E500"},
        {kLargest, "1,18973149535723E4932"},
        {0.0, "0"},
        {-0.0, "0"},
        {kSmallestSubnormal, "0"},  // 80-bit subnormals show as zero
        {-kSmallestNormal / 2, "0"},
        {kSmallestNormal, "3,36210314311209E-4932"},
        {HUGE_VAL, "INF"},
        {-HUGE_VAL, "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<double>::quiet_NaN(), "NAN"},
        // Half up on the sixteenth digit, never half to even.
        {1000000000000005.0, "1,00000000000001E15"},
        {1000000000000025.0, "1,00000000000003E15"},
        {9999999999999995.0, "1E16"},
        {123456789012345.5, "123456789012346"},
        {0.5, "0,5"},
        {FromBits({0x92E163DFB320C965u, 6, true}), "-1,23456789012345E-4930"},  // the longest text
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, ','), c.comma_text);
        std::string dotted = c.comma_text;
        // Only the separator changes, so -2.5 must give "-2,5" and "-2.5"; digits, signs and the E
        // marker stay as they are.
        for (char& ch : dotted) ch = ch == ',' ? '.' : ch;
        EXPECT_EQ(FormatNumber(c.value, '.'), dotted);
    }
}

TEST(NumberText, FormattingRaisesNoFlag) {
    const Extended values[] = {Extended(1) / 3, kSmallestSubnormal, HUGE_VAL,
                               FromBits({0x9C3D73864F3805C0u, 3095, false})};  // 1E-4000;
    // The values are built before this clear, so the inexact flag from Extended(1) / 3 does not
    // count; any flag seen afterwards came from FormatNumber.
    std::feclearexcept(FE_ALL_EXCEPT);
    for (Extended v : values) FormatNumber(v, '.');
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

struct ParseCase {
    const char* text;
    Extended value;
};

TEST(NumberText, ParsesNumbers) {
    // Accepted forms include surrounding spaces, a leading '+', a bare or trailing separator, and
    // an exponent marker with no digits, which counts as no exponent: "5E+" is 5.
    const ParseCase cases[] = {
        {"5", 5},
        {" 5 ", 5},
        {"+5", 5},
        {"5,", 5},
        {"-5", -5},
        {",5", 0.5},
        {",", 0},
        {",E5", 0},
        {"-,", -0.0},
        {"-0", -0.0},
        {"-0,000", -0.0},
        {"00012,3400", FromBits({0xC570A3D70A3D70A4u, 16386, false})},
        {"1E5", 1e5},
        {"1e5", 1e5},
        {"1E+5", 1e5},
        {"1,E5", 1e5},
        {"1,5E-3", FromBits({0xC49BA5E353F7CED9u, 16373, false})},
        {"5E", 5},
        {"5E+", 5},
        {"5e-", 5},
        {"1E0500", FromBits({0xF9B2FF649B8695D7u, 18043, false})},
        {"1E4932", FromBits({0xD72CB2A95C7EF6CDu, 32766, false})},
        {"1E-400", FromBits({0x95FE7E07C91EFAFAu, 15054, false})},
        {"1E-4999", 0},
        {"123456789012345678901234567890", FromBits({0xC77487FB61B9F077u, 16479, false})},
        {"0,1", FromBits({0xCCCCCCCCCCCCCCCDu, 16379, false})},
        {"1,18973149535723176502E4932", kLargest},
        {"3,6451995318824746025E-4951", kSmallestSubnormal},
        {"1,8E-4951", 0},  // below half the smallest subnormal
        {"1,9E-4951", kSmallestSubnormal},
        // Exactly halfway between 1 and the next value: ties to even. Just above: up.
        {"1,0000000000000000000542101086242752217003726400434970855712890625", 1},
        {"1,00000000000000000005421010862427522170037264004349708557128906251",
         FromBits({0x8000000000000001u, 16383, false})},
        {"1,0000000000000000001626303258728256651011179201304912567138671875",
         FromBits({0x8000000000000002u, 16383, false})},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        // SameValue tells -0 from +0, so "-," and "-0" must keep their sign; a failure shows the
        // parsed value formatted back.
        EXPECT_TRUE(SameValue(ParseNumber(c.text, ','), c.value))
            << FormatNumber(ParseNumber(c.text, ','), ',');
    }
}

// A digit far beyond the first 12,000 still decides a tie.
TEST(NumberText, FarDigitsDecideTies) {
    const std::string half = "1.0000000000000000000542101086242752217003726400434970855712890625";
    // Twenty thousand zeros after the exact halfway text keep it a tie, which still goes to even,
    // giving 1.
    EXPECT_TRUE(SameValue(ParseNumber(half + std::string(20000, '0'), '.'), 1));
    // One nonzero digit after those zeros lifts it above halfway, so it rounds up to the next
    // value.
    EXPECT_TRUE(SameValue(ParseNumber(half + std::string(20000, '0') + "1", '.'),
                          FromBits({0x8000000000000001u, 16383, false})));
    // Thirty thousand nines fall short of 1 by far less than half a step, so the result rounds to
    // exactly 1.
    EXPECT_TRUE(SameValue(ParseNumber("0." + std::string(30000, '9'), '.'), 1));
}

TEST(NumberText, RejectsWithTheTextVerbatim) {
    // With ',' as the separator "5.5" is not a number. The range ends between two long texts:
    // "1,18973149535723176502E4932" parses to kLargest, while "1,18973149535723177E4932" here is
    // rejected.
    const char* texts[] = {
        "",        " ",      "+",        "-",        "--5",
        "- 5",     "5.5",    "5,5,5",    "E5",       "1E2,5",
        "1 E2",    "1E 2",   "1 000",    "12a",      "5\t",
        "1E4933",  "2E4932", "1E4999",   "1E5000",   "1E-5000",
        "1E49999", "%s%n",   "<b>x</b>", "\xD0\xAF", "1,18973149535723177E4932",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        try {
            ParseNumber(text, ',');
            ADD_FAILURE() << "accepted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("'") + text + "' is not a valid floating point value");
        }
    }
    try {
        // The explicit length keeps the NUL inside the text, and the message must carry it: what()
        // is read as five raw bytes (quote, 1, NUL, 2, quote) instead of stopping at the NUL.
        ParseNumber(std::string_view("1\0"
                                     "2",
                                     3),
                    ',');
        ADD_FAILURE() << "accepted an embedded NUL";
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string_view(e.what(), 3 + 1 + 1), std::string_view("'1\0"
                                                                          "2'",
                                                                          5));
    }
}

TEST(NumberText, SeparatorDecidesWhichTextIsANumber) {
    EXPECT_EQ(ParseNumber("1.5", '.'), 1.5);
    EXPECT_THROW(ParseNumber("1,5", '.'), EConvertError);
    EXPECT_EQ(ParseNumber("1,5", ','), 1.5);
    EXPECT_THROW(ParseNumber("1.5", ','), EConvertError);
}

// Texts of any length are parsed or rejected in one pass.
TEST(NumberText, HugeTexts) {
    const std::string ten_million(10'000'000, '7');
    EXPECT_THROW(ParseNumber(ten_million, ','), EConvertError);  // beyond the range
    EXPECT_TRUE(SameValue(ParseNumber("0," + ten_million, ','), Extended(7) / 9));  // 0.777...
    // Ten million zeros before the 1 put it far below the smallest subnormal, so it reads as 0
    // instead of being rejected.
    EXPECT_TRUE(SameValue(ParseNumber("0," + std::string(10'000'000, '0') + "1", ','), 0));
    // The bad character comes after all ten million digits, so the whole text is checked, not just
    // its start.
    EXPECT_THROW(ParseNumber(ten_million + "x", ','), EConvertError);
}

TEST(NumberText, ParsingLeavesTheFloatingPointEnvironmentAlone) {
    std::feclearexcept(FE_ALL_EXCEPT);
    // These texts round inexactly, underflow to 0, lie well inside the range or land near the
    // smallest subnormal, and the rejected one overflows; none may leave a flag raised.
    for (const char* text : {"0.1", "1E-4999", "1E4000", "3.6E-4951"}) ParseNumber(text, '.');
    EXPECT_THROW(ParseNumber("1E4933", '.'), EConvertError);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

}  // namespace
}  // namespace calc
