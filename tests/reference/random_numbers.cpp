/*
 * Random inputs for reference tests of long double arithmetic and decimal conversion: raw double
 * and 80-bit bit patterns, values next to a sixteenth-digit decimal tie, decimal texts with
 * blanks, signs, separators and exponents, texts at or near the midpoint between two neighbouring
 * long doubles, and strings of arbitrary characters. Midpoints are found exactly on fixed-point
 * decimal texts: AddFixed and HalveFixed work digit by digit on the ExactFixed texts of the two
 * neighbours, and Trimmed strips the padding. Every draw comes from the caller's std::mt19937_64,
 * so one seed fixes the whole sequence.
 */
#include "tests/reference/random_numbers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "tests/reference/reference_number.h"

namespace calc::reference {

namespace {

using Random = std::mt19937_64;

// Both ends are included.
long Uniform(Random& random, long low, long high) {
    return std::uniform_int_distribution<long>(low, high)(random);
}

bool Chance(Random& random, double probability) {
    return std::bernoulli_distribution(probability)(random);
}

// Leading zeros are possible, so callers get any digit string of exactly `count` characters.
std::string RandomDigits(Random& random, long count) {
    std::string digits;
    digits.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) digits += static_cast<char>('0' + Uniform(random, 0, 9));
    return digits;
}

// Bit 63 is the explicit integer bit: it is set for a nonzero exponent, so no unnormal appears,
// and cleared for exponent 0, so the result is a subnormal or zero and never a pseudo-denormal.
// Exponent 0x7FFF thus gives an infinity or a NaN. The sign is bit 15 of `top`, set half the time.
long double Extended(Random& random, long biased_exponent) {
    std::uint64_t significand = random();
    if (biased_exponent == 0) {
        significand &= ~(std::uint64_t{1} << 63);
    } else {
        significand |= std::uint64_t{1} << 63;
    }
    const auto top =
        static_cast<std::uint16_t>(biased_exponent | (Chance(random, 0.5) ? 0x8000 : 0));
    return FromBits(significand, top);
}

// For example "12.50" gives 2 and "12" gives 0.
std::size_t FractionDigits(const std::string& fixed) {
    const std::size_t point = fixed.find('.');
    return point == std::string::npos ? 0 : fixed.size() - point - 1;
}

// Pads with zeros to `count` fraction digits, adding a point if there is none; `count` must be at
// least the digits already there. "3" with 2 gives "3.00".
std::string WithFractionDigits(std::string fixed, std::size_t count) {
    if (fixed.find('.') == std::string::npos) fixed += '.';
    fixed.append(count - FractionDigits(fixed), '0');
    return fixed;
}

// Exact sums and halves of non-negative fixed-point texts.
std::string AddFixed(const std::string& a, const std::string& b) {
    const std::size_t fraction_digits = std::max(FractionDigits(a), FractionDigits(b));
    std::string x = WithFractionDigits(a, fraction_digits);
    std::string y = WithFractionDigits(b, fraction_digits);
    // After padding to the same fraction length both points sit at the same index, so skipping x's
    // point also skips y's, and the extra column takes the final carry: "9.5" + "0.5" becomes
    // "09.5" + "00.5" = "10.0".
    const std::size_t width = std::max(x.size(), y.size()) + 1;
    x.insert(0, width - x.size(), '0');
    y.insert(0, width - y.size(), '0');
    int carry = 0;
    for (std::size_t i = width; i-- > 0;) {
        if (x[i] == '.') continue;
        const int sum = (x[i] - '0') + (y[i] - '0') + carry;
        x[i] = static_cast<char>('0' + sum % 10);
        carry = sum / 10;
    }
    return x;
}

// Long division from the left; the appended zero makes the last step even, so the half is exact:
// "3." becomes "3.0" and then "1.5".
std::string HalveFixed(const std::string& a) {
    std::string x = WithFractionDigits(a, FractionDigits(a) + 1);
    int remainder = 0;
    for (char& c : x) {
        if (c == '.') continue;
        const int value = remainder * 10 + (c - '0');
        c = static_cast<char>('0' + value / 2);
        remainder = value % 2;
    }
    return x;
}

// Relies on the point that every HalveFixed result has, since otherwise the first step would strip
// integer zeros. "01.50" gives "1.5", "00.50" gives "0.5", and at least one character is always
// kept.
std::string Trimmed(std::string fixed) {
    fixed.erase(fixed.find_last_not_of('0') + 1);
    if (fixed.back() == '.') fixed.pop_back();
    const std::size_t first = fixed.find_first_not_of('0');
    fixed.erase(0, std::min(first, fixed.size() - 1));
    if (fixed.front() == '.') fixed.insert(0, "0");
    return fixed;
}

// Example: "1" and "2" sum to "03.", which halves to "01.5" and trims to "1.5".
std::string Midpoint(const std::string& a, const std::string& b) {
    return Trimmed(HalveFixed(AddFixed(a, b)));
}

// The digits 0.d1d2... x 10^n with the separator after `before_mark` of them and the exponent
// that makes up for it, or in plain form.
std::string Render(Random& random, const LeadingDigits& number, char mark) {
    const auto& d = number.digits;
    const auto size = static_cast<long>(d.size());
    if (Chance(random, 0.5)) {
        // Scientific form: the exponent drops by the digits placed before the mark, so digits "15"
        // with exponent 1 can read "1,5E0" or ",15e1"; the mark may even come last.
        const long before_mark = Chance(random, 0.7) ? 1 : Uniform(random, 0, size);
        std::string text = d.substr(0, static_cast<std::size_t>(before_mark));
        text += mark;
        text += d.substr(static_cast<std::size_t>(before_mark));
        return text + (Chance(random, 0.5) ? "E" : "e") +
               std::to_string(number.exponent - before_mark);
    }
    // Plain form: digits "15" with exponent -1 give "0,015", with exponent 3 give "150" and no
    // mark, and with exponent 1 give "1,5".
    if (number.exponent <= 0) {
        return std::string("0") + mark +
               std::string(static_cast<std::size_t>(-number.exponent), '0') + d;
    }
    if (number.exponent >= size) {
        return d + std::string(static_cast<std::size_t>(number.exponent - size), '0');
    }
    const auto split = static_cast<std::size_t>(number.exponent);
    return d.substr(0, split) + mark + d.substr(split);
}

// About 97% have exponents within 110 of the bias 16383, 2% any normal exponent, 0.5% a subnormal
// or zero from exponent 0, and 0.5% zero to three times the smallest subnormal; fabs clears the
// random sign.
long double RandomPositiveFinite(Random& random) {
    const double kind = std::uniform_real_distribution<double>(0, 1)(random);
    // Far from 1 an exact expansion has thousands of digits and costs milliseconds, so the
    // far exponents get a small share.
    if (kind < 0.97) return std::fabs(Extended(random, 16383 + Uniform(random, -110, 110)));
    if (kind < 0.99) return std::fabs(Extended(random, Uniform(random, 1, 0x7FFE)));
    if (kind < 0.995) return std::fabs(Extended(random, 0));
    return Uniform(random, 0, 3) * LDBL_TRUE_MIN;  // the bottom of the subnormals, and 0
}

}  // namespace

// Every 64-bit pattern is equally likely, so NaNs, infinities, zeros and subnormals all appear
// before widening to long double.
long double RandomDouble(Random& random) {
    const std::uint64_t bits = random();
    double value;
    static_assert(sizeof value == sizeof bits);
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Exponent 0x7FFF is included, so infinities and NaNs appear too.
long double RandomExtended(Random& random) { return Extended(random, Uniform(random, 0, 0x7FFF)); }

// Fifteen digits with a 5 appended: the last of the sixteen digits sits exactly at a tie;
// "999999999999999" also carries into a new leading digit when rounded.
long double NearSixteenthDigitTie(Random& random) {
    const std::string fifteen =
        Chance(random, 0.1) ? "999999999999999" : "1" + RandomDigits(random, 14);
    const long exponent =
        Chance(random, 0.5) ? Uniform(random, -25, 25) : Uniform(random, -4945, 4915);
    long double value = CorrectlyRounded(fifteen + "5e" + std::to_string(exponent));
    // The step in [-2, 2] moves toward zero for negative values and toward LDBL_MAX for positive
    // ones, once per unit: -2 gives two steps down and 0 none.
    for (long step = Uniform(random, -2, 2); step != 0; step += step < 0 ? 1 : -1) {
        value = std::nextafter(value, step < 0 ? 0.0L : LDBL_MAX);
    }
    return Chance(random, 0.5) ? -value : value;
}

std::string HalfwayFixed(long double a, long double b) {
    return Midpoint(ExactFixed(a), ExactFixed(b));
}

std::string RandomDecimalText(Random& random, char mark) {
    // Counted from 20 equally likely cases: 5 give a minus and 2 a plus.
    std::string text(static_cast<std::size_t>(Chance(random, 0.2) ? Uniform(random, 1, 2) : 0),
                     ' ');
    const long sign = Uniform(random, 0, 19);
    if (sign < 5) text += '-';
    if (sign == 5 || sign == 6) text += '+';

    const double kind = std::uniform_real_distribution<double>(0, 1)(random);
    const long count = kind < 0.5    ? Uniform(random, 1, 19)
                       : kind < 0.85 ? Uniform(random, 20, 40)
                                     : Uniform(random, 41, 800);
    std::string digits = RandomDigits(random, count);
    // Ten percent get one to five leading zeros, and 70% a mark at any position, first and last
    // included.
    if (Chance(random, 0.1)) digits.insert(0, static_cast<std::size_t>(Uniform(random, 1, 5)), '0');
    if (Chance(random, 0.7)) {
        digits.insert(
            static_cast<std::size_t>(Uniform(random, 0, static_cast<long>(digits.size()))), 1,
            mark);
    }
    text += digits;

    if (Chance(random, 0.6)) {
        text += Chance(random, 0.5) ? 'E' : 'e';
        const long exponent_sign = Uniform(random, 0, 2);
        if (exponent_sign == 1) text += '+';
        if (exponent_sign == 2) text += '-';
        static constexpr long kEdges[] = {499, 500, 4931, 4932, 4933, 4950, 4951, 4952, 4960, 4999};
        const double which = std::uniform_real_distribution<double>(0, 1)(random);
        const long exponent = which < 0.5    ? Uniform(random, 0, 30)
                              : which < 0.85 ? Uniform(random, 0, 4999)
                                             : kEdges[Uniform(random, 0, std::size(kEdges) - 1)];
        // The exponent mostly lies in 0 to 30 or 0 to 4999, and otherwise comes from the fixed
        // edge list; a leading zero is sometimes added before its digits.
        if (Chance(random, 0.1)) text += '0';
        text += std::to_string(exponent);
    }
    text.append(static_cast<std::size_t>(Chance(random, 0.15) ? Uniform(random, 1, 2) : 0), ' ');
    return text;
}

std::string NearHalfwayText(Random& random, char mark) {
    std::string middle;
    if (Chance(random, 0.02)) {
        // Half a step above the largest value: the edge of the range itself.
        static const std::string top = [] {
            const std::string half = ExactFixed(std::ldexp(1.0L, LDBL_MAX_EXP - 1));
            return Midpoint(ExactFixed(LDBL_MAX), AddFixed(half, half));
        }();
        middle = top;
    } else {
        long double a = RandomPositiveFinite(random);
        long double b = std::nextafter(a, INFINITY);
        // When a is LDBL_MAX its neighbour above is infinite, so the pair moves one step down.
        if (std::isinf(b)) {
            b = a;
            a = std::nextafter(b, 0.0L);
        }
        middle = HalfwayFixed(a, b);
    }
    LeadingDigits number = SignificantDigits(middle);
    // The untouched midpoint, then one digit 1 after up to 30 zeros (just above), the last digit
    // lowered by one with up to 30 nines after it (just below), or the leading 17 to 40 digits
    // only.
    switch (Uniform(random, 0, 3)) {
        case 0:  // the exact halfway point
            break;
        case 1:  // a hair above
            number.digits +=
                std::string(static_cast<std::size_t>(Uniform(random, 0, 30)), '0') + "1";
            break;
        case 2:  // a hair below
            --number.digits.back();
            number.digits += std::string(static_cast<std::size_t>(Uniform(random, 1, 30)), '9');
            break;
        default:  // close, with as many digits as a careless reader keeps
            number.digits.resize(std::min<std::size_t>(
                number.digits.size(), static_cast<std::size_t>(Uniform(random, 17, 40))));
            break;
    }
    const std::string sign = Chance(random, 0.3) ? "-" : "";
    return sign + Render(random, number, mark);
}

std::string RandomCharacterText(Random& random, char mark) {
    static constexpr char kOthers[] = " +-eE\tx.,";
    std::string text;
    const long length = Uniform(random, 0, 12);
    for (long i = 0; i < length; ++i) {
        if (Chance(random, 0.5)) {
            text += static_cast<char>('0' + Uniform(random, 0, 9));
        } else if (Chance(random, 0.2)) {
            text += mark;
        } else {
            // sizeof kOthers counts the terminating null, so the index stops at the last real
            // character; the length may be 0, giving an empty text.
            text += kOthers[Uniform(random, 0, sizeof kOthers - 2)];
        }
    }
    return text;
}

}  // namespace calc::reference
