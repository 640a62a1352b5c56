// The exact path of ParseNumber at the two ends of the range, where a text of thousands of
// digits is compared with a halfway point or with the largest value itself.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/faults.h"
#include "core/number_text.h"
#include "extended_values.h"

namespace calc {
namespace {

using testing::kLargest;
using testing::kSmallestSubnormal;
using testing::SameValue;

// The exact expansion of significand x 2^(biased - bias - 63), and of the point half a step
// above it: MPFR's, which every long double may not hold.
std::string ExactFixed(const ExtendedBits& bits, bool half_step_above = false) {
    mpfr_t x;
    mpfr_init2(x, 66);
    mpfr_set_ui(x, static_cast<unsigned long>(bits.significand >> 32), MPFR_RNDN);
    mpfr_mul_2ui(x, x, 32, MPFR_RNDN);
    mpfr_add_ui(x, x, static_cast<unsigned long>(bits.significand & 0xFFFFFFFF), MPFR_RNDN);
    mpfr_mul_2ui(x, x, 1, MPFR_RNDN);
    if (half_step_above) mpfr_add_ui(x, x, 1, MPFR_RNDN);
    const long exponent = bits.biased_exponent == 0 ? 1 : bits.biased_exponent;
    mpfr_mul_2si(x, x, exponent - ExtendedBits::kBias - 64, MPFR_RNDN);
    if (bits.negative) mpfr_neg(x, x, MPFR_RNDN);
    std::string text(24000, '\0');  // 4,933 integer digits and 16,446 decimals at most
    const int n = mpfr_snprintf(text.data(), text.size(), "%.16446Rf", x);
    mpfr_clear(x);
    text.resize(static_cast<std::size_t>(n));
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string ExactFixed(Extended v) { return ExactFixed(BitsOf(v)); }

// An exact decimal halved, digit by digit.
std::string Halved(const std::string& text) {
    std::string out;
    int carry = 0;
    for (char c : text + "0") {
        if (c == '.') {
            out += c;
            continue;
        }
        const int d = carry * 10 + (c - '0');
        out += static_cast<char>('0' + d / 2);
        carry = d % 2;
    }
    return out;
}

TEST(DigitComparison, TheLargestValueAndTextsAHairFromIt) {
    const std::string largest = ExactFixed(kLargest);  // 4,933 digits
    ASSERT_EQ(largest.size(), 4933u);
    EXPECT_TRUE(SameValue(ParseNumber(largest, '.'), kLargest));
    std::string below = largest;  // one less, then 9s: kLargest ends in 0 (5 divides 2^64 - 1)
    std::size_t i = below.size() - 1;
    while (below[i] == '0') below[i--] = '9';
    --below[i];
    EXPECT_TRUE(SameValue(ParseNumber(below + "." + std::string(30, '9'), '.'), kLargest));
    // Above by far less than a step, and far less than the estimate can see: still too big.
    for (const std::string& tail :
         {std::string("1"), std::string(30, '0') + "1", std::string(20000, '0') + "1"}) {
        EXPECT_THROW(ParseNumber(largest + "." + tail, '.'), EConvertError) << tail.size();
    }
    // Its first k digits with the last one raised: above it by 10^-k or so, which puts the
    // estimate on the largest value itself or one step below it, depending on k.
    for (std::size_t k : {20u, 30u, 36u, 37u, 38u, 39u, 40u, 45u, 60u, 100u, 1000u}) {
        std::string above = largest.substr(0, k);
        if (above.back() == '9') continue;
        ++above.back();
        above.append(largest.size() - k, '0');
        EXPECT_THROW(ParseNumber(above, '.'), EConvertError) << k;
    }
}

TEST(DigitComparison, HalfTheSmallestSubnormalIsATie) {
    const std::string half = Halved(ExactFixed(kSmallestSubnormal));  // 2^-16446, 11,496 digits
    EXPECT_TRUE(SameValue(ParseNumber(half, '.'), 0.0));              // ties to even: 0
    EXPECT_TRUE(SameValue(ParseNumber("-" + half, '.'), -0.0));
    EXPECT_TRUE(SameValue(ParseNumber(half + "1", '.'), kSmallestSubnormal));  // a hair above
    std::string below = half;
    --below.back();
    EXPECT_TRUE(SameValue(ParseNumber(below + "99", '.'), 0.0));
    // Three halves: a tie between the smallest subnormal (odd) and twice it (even).
    const std::string three_halves = Halved(ExactFixed(kSmallestSubnormal * 3));
    EXPECT_TRUE(SameValue(ParseNumber(three_halves, '.'), kSmallestSubnormal * 2));
}

// a + b for fixed-point texts below 1 ("0.ddd").
std::string SumBelowOne(std::string a, std::string b) {
    const std::size_t length = std::max(a.size(), b.size());
    a.resize(length, '0');
    b.resize(length, '0');
    int carry = 0;
    for (std::size_t i = length; i-- > 2;) {
        const int d = (a[i] - '0') + (b[i] - '0') + carry;
        a[i] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    EXPECT_EQ(carry, 0);
    return a;
}

// "0.000ddd" as "d.ddE-n": the same digits, split elsewhere between integer and fraction.
std::string Scientific(const std::string& fixed) {
    const std::size_t lead = fixed.find_first_not_of("0.");
    std::string digits = fixed.substr(lead, 1) + "." + fixed.substr(lead + 1);
    return digits + "E-" + std::to_string(lead - 1);
}

// The subnormals and the smallest normal binade share one step, whose halfway points the digits
// are compared with one by one: ties to even, a hair either side, in both notations.
TEST(DigitComparison, HalfwayPointsOnTheSubnormalStep) {
    const std::string half_step = Halved(ExactFixed(kSmallestSubnormal));
    struct Point {
        std::uint64_t significand;
        std::uint16_t biased;
    };
    constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
    const Point points[] = {
        {1, 0},                   // the smallest subnormal (odd)
        {2, 0},                   // even
        {0x5DEECE66D, 0},         // a few bits
        {kTop - 1, 0},            // the largest subnormal, then the smallest normal
        {kTop, 1},                // the smallest normal
        {0xC90FDAA22168C235, 1},  // odd, inside the binade
        {~std::uint64_t{0}, 1},   // the binade's last, then 2^-16381 on a coarser step
    };
    for (const Point& p : points) {
        const ExtendedBits low_bits{p.significand, p.biased, false};
        ExtendedBits high_bits = low_bits;
        if (++high_bits.significand == 0) {
            high_bits = ExtendedBits{kTop, static_cast<std::uint16_t>(p.biased + 1), false};
        } else if (high_bits.biased_exponent == 0 && high_bits.significand == kTop) {
            high_bits.biased_exponent = 1;
        }
        const Extended low = FromBits(low_bits);
        const Extended high = FromBits(high_bits);
        const Extended even = (p.significand & 1) == 0 ? low : high;
        const std::string tie = SumBelowOne(ExactFixed(low), half_step);
        std::string below = tie;
        --below.back();  // a halfway point ends in 5
        std::vector<std::pair<std::string, Extended>> cases = {
            {tie, even},
            {tie + "1", high},
            {tie + std::string(40, '0') + "1", high},
            {below + "9", low},
            {below + std::string(40, '9'), low}};
        // Shorter than the halfway point, ending inside a run of nine of its digits or on one.
        for (const std::size_t cut : {1, 4, 9, 10, 17}) {
            std::string shorter = tie.substr(0, tie.size() - cut);
            cases.emplace_back(shorter, low);
            if (shorter.back() == '9') continue;
            ++shorter.back();
            cases.emplace_back(shorter, high);
        }
        for (const auto& [text, want] : cases) {
            SCOPED_TRACE(::testing::Message() << std::hex << p.significand << " " << p.biased
                                              << ", " << text.size() << " characters");
            EXPECT_TRUE(SameValue(ParseNumber(text, '.'), want));
            EXPECT_TRUE(SameValue(ParseNumber(Scientific(text), '.'), want));
            EXPECT_TRUE(SameValue(ParseNumber("-" + text, '.'), -want));
        }
    }
}

// Texts of more than 38 digits at or a hair from halfway points in normal binades: the fast
// path reads their first 38 digits and must leave to the exact path every text whose interval
// of values it cannot place wholly on one side. Among them the neighbours of texts a random
// search found misread when that interval was drawn too narrow.
TEST(DigitComparison, HalfwayPointsOfNormalBinades) {
    const ExtendedBits lows[] = {
        {0x8000000000000000, 16383, false},  // 1
        {0xC90FDAA22168C234, 16384, false},  // pi, rounded down
        {0xE0BF14D842175559, 0x3F97, false}, {0xEB3D0021F03B3060, 0x3F96, false},
        {0xEE7D5B222E1216B0, 0x3F97, false}, {0xF7169A093874BF8F, 0x3F97, false},
        {0xFE08CFAAD487D72E, 0x3FE0, false}, {0xF887AC928A4461B8, 0x3FCC, false},
        {0xFFFFFFFFFFFFFFFE, 20000, false},  // far from 1 either way
        {0x8000000000000001, 9000, false},
    };
    for (const ExtendedBits& low_bits : lows) {
        const ExtendedBits high_bits{low_bits.significand + 1, low_bits.biased_exponent, false};
        const Extended low = FromBits(low_bits);
        const Extended high = FromBits(high_bits);
        const Extended even = (low_bits.significand & 1) == 0 ? low : high;
        const std::string tie = ExactFixed(low_bits, true);
        ASSERT_GT(tie.size(), 40u);
        // Below 2^64 a halfway point has decimals and ends in 5; above, it is an integer.
        const bool integer = tie.find('.') == std::string::npos;
        const std::string above = integer ? tie + "." : tie;
        std::string below = tie;
        std::size_t i = below.size() - 1;
        while (below[i] == '0') below[i--] = '9';
        --below[i];
        if (integer) below += ".";
        const std::pair<std::string, Extended> cases[] = {
            {tie, even},
            {above + "1", high},
            {above + std::string(40, '0') + "1", high},
            {below + "9", low},
            {below + std::string(40, '9'), low}};
        for (const auto& [text, want] : cases) {
            SCOPED_TRACE(::testing::Message()
                         << std::hex << low_bits.significand << " " << low_bits.biased_exponent
                         << ", " << std::dec << text.size() << " characters");
            EXPECT_TRUE(SameValue(ParseNumber(text, '.'), want));
            EXPECT_TRUE(SameValue(ParseNumber("-" + text, '.'), -want));
        }
    }
}

}  // namespace
}  // namespace calc
