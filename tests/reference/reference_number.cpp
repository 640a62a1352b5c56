#include "tests/reference/reference_number.h"

#include <locale.h>
#include <regex.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace calc::reference {

namespace {

constexpr std::size_t kValueBytes = 10;

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

template <typename... Args>
std::string Printf(const char* format, Args... args) {
    const int size = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.pop_back();
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

// Significant digits without leading or trailing zeros, and N with value = 0.digits x 10^N.
LeadingDigits Normalise(std::string_view integer, std::string_view fraction, long exponent10) {
    std::string all;
    all.reserve(integer.size() + fraction.size());
    all.append(integer).append(fraction);
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) return {"", 0};
    const std::size_t last = all.find_last_not_of('0');
    return {all.substr(first, last - first + 1),
            static_cast<int>(static_cast<long>(integer.size()) - static_cast<long>(first) +
                             exponent10)};
}

// Compares two non-zero normalised decimals.
int CompareDecimal(const LeadingDigits& a, const LeadingDigits& b) {
    if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
    const int c = a.digits.compare(b.digits);  // no trailing zeros, so shorter means smaller
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

const LeadingDigits& LargestFinite() {
    static const LeadingDigits digits = [] { return SignificantDigits(ExactFixed(LDBL_MAX)); }();
    return digits;
}

}  // namespace

LeadingDigits SignificantDigits(std::string_view fixed) {
    const std::size_t point = fixed.find('.');
    const std::string_view integer = fixed.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : fixed.substr(point + 1);
    return Normalise(integer, fraction, 0);
}

long double CorrectlyRounded(const std::string& c_text) {
    return strtold_l(c_text.c_str(), nullptr, CLocale());
}

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, kValueBytes) == 0; }

std::string BitsHex(long double value) {
    std::uint64_t significand = 0;
    std::uint16_t sign_and_exponent = 0;
    std::memcpy(&significand, &value, 8);
    std::memcpy(&sign_and_exponent, reinterpret_cast<const char*>(&value) + 8, 2);
    return Printf("%04x:%016llx", unsigned{sign_and_exponent},
                  static_cast<unsigned long long>(significand));
}

long double FromBits(std::uint64_t significand, std::uint16_t sign_and_exponent) {
    long double value = 0;
    std::memcpy(&value, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &sign_and_exponent, 2);
    return value;
}

std::string ExactFixed(long double value, int min_fraction_digits) {
    int binary_exponent = 0;
    std::frexp(value, &binary_exponent);
    // The lowest significand bit weighs 2^(e-64), and never less than the subnormal step.
    const int lowest_bit = std::max(binary_exponent - LDBL_MANT_DIG, LDBL_MIN_EXP - LDBL_MANT_DIG);
    const int fraction_digits = std::max({0, -lowest_bit, min_fraction_digits});
    return Printf("%.*Lf", fraction_digits, value);
}

LeadingDigits TruncatedDigits(long double value, int count) {
    const long double magnitude = std::fabs(value);
    // 41 digits rounded at the 42nd are the first `count` cut off, unless that rounding
    // carried into them, which leaves only zeros behind them; then take the exact expansion.
    constexpr int kShown = 41;
    const std::string text = Printf("%.*Le", kShown - 1, magnitude);
    std::string digits = text.substr(0, 1) + text.substr(2, kShown - 1);
    if (digits.find_first_not_of('0', static_cast<std::size_t>(count)) != std::string::npos) {
        const int exponent = std::atoi(text.c_str() + text.find('e') + 1) + 1;
        return {digits.substr(0, static_cast<std::size_t>(count)), exponent};
    }
    LeadingDigits exact = SignificantDigits(ExactFixed(magnitude));
    exact.digits.resize(static_cast<std::size_t>(count), '0');
    return exact;
}

std::string ExpectedFormat(long double value, char mark) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0 || std::fpclassify(value) == FP_SUBNORMAL) return "0";

    const LeadingDigits leading = TruncatedDigits(value, 16);
    std::string digits = leading.digits.substr(0, 15);
    int n = leading.exponent;
    if (leading.digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
            digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            digits = "1";
            ++n;
        } else {
            ++digits[static_cast<std::size_t>(i)];
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    const int k = static_cast<int>(digits.size());

    std::string text = std::signbit(value) ? "-" : "";
    if (n >= -3 && n <= 15) {
        if (n <= 0) {
            text += '0';
            text += mark;
            text.append(static_cast<std::size_t>(-n), '0');
            text += digits;
        } else if (k <= n) {
            text += digits;
            text.append(static_cast<std::size_t>(n - k), '0');
        } else {
            text.append(digits, 0, static_cast<std::size_t>(n));
            text += mark;
            text.append(digits, static_cast<std::size_t>(n));
        }
    } else {
        text += digits[0];
        if (k > 1) {
            text += mark;
            text.append(digits, 1);
        }
        text += 'E';
        text += std::to_string(n - 1);
    }
    return text;
}

bool FollowsFormatLayout(std::string_view text, char mark) {
    if (text == "0" || text == "INF" || text == "-INF" || text == "NAN") return true;
    if (text.size() > 23) return false;
    std::size_t i = text.starts_with('-') ? 1 : 0;
    const std::size_t integer_start = i;
    i = SkipDigits(text, i);
    const std::string_view integer = text.substr(integer_start, i - integer_start);
    std::string_view fraction;
    if (i < text.size() && text[i] == mark) {
        const std::size_t fraction_start = ++i;
        i = SkipDigits(text, i);
        fraction = text.substr(fraction_start, i - fraction_start);
        // A separator is written only before digits, and the last digit is never zero.
        if (fraction.empty() || fraction.back() == '0') return false;
    }
    if (integer.empty()) return false;

    if (i == text.size()) {  // plain form
        if (integer == "0") {
            const std::size_t zeros = fraction.find_first_not_of('0');
            return !fraction.empty() && zeros <= 3 && fraction.size() - zeros <= 15;
        }
        return integer[0] != '0' && integer.size() <= 15 && integer.size() + fraction.size() <= 15;
    }

    // Exponent form: one leading digit, then N - 1 with N > 15 or N < -3.
    if (integer.size() != 1 || integer[0] == '0' || 1 + fraction.size() > 15) return false;
    if (text[i++] != 'E') return false;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    const std::string_view exponent = text.substr(i);
    if (exponent.empty() || exponent.size() > 4 || exponent[0] == '0' ||
        SkipDigits(exponent, 0) != exponent.size()) {
        return false;
    }
    const int magnitude = std::atoi(std::string(exponent).c_str());
    return negative ? magnitude >= 5 : magnitude >= 15;
}

namespace {

// The number syntax as a POSIX extended regular expression, with `mark` for the separator:
// blanks, a sign, digits with at most one separator and at least one digit or separator, an
// exponent, blanks. The exponent takes digits until their running value reaches 500, and a
// digit left over fails the text: after its leading zeros, at most three digits, or four
// whose first three make less than 500. glibc's regex, not std::regex: libstdc++'s recurses
// once per character and runs out of stack on the 16,000-digit halfway texts.
class NumberSyntax {
public:
    explicit NumberSyntax(char mark) {
        // In brackets the mark stands for itself, unless it is one of these four.
        if (std::strchr("]^-\\", mark) != nullptr) std::abort();
        const std::string s = std::string("[") + mark + "]";
        const std::string pattern = "^ *[+-]?([0-9]+(" + s + "[0-9]*)?|" + s +
                                    "[0-9]*)([Ee][+-]?0*([0-9]{0,3}|[1-4][0-9]{3}))? *$";
        if (regcomp(&regex_, pattern.c_str(), REG_EXTENDED | REG_NOSUB) != 0) std::abort();
    }
    ~NumberSyntax() { regfree(&regex_); }
    NumberSyntax(const NumberSyntax&) = delete;
    NumberSyntax& operator=(const NumberSyntax&) = delete;

    // REG_STARTEND reads the whole text, a NUL byte included, as one more character.
    bool Matches(std::string_view text) const {
        regmatch_t whole{0, static_cast<regoff_t>(text.size())};
        return regexec(&regex_, text.data(), 1, &whole, REG_STARTEND) == 0;
    }

    static const NumberSyntax& For(char mark) {
        static std::map<char, NumberSyntax> compiled;
        auto found = compiled.find(mark);
        if (found == compiled.end()) found = compiled.try_emplace(mark, mark).first;
        return found->second;
    }

private:
    regex_t regex_;
};

}  // namespace

std::optional<long double> ExpectedParse(std::string_view text, char mark) {
    if (!NumberSyntax::For(mark).Matches(text)) return std::nullopt;
    // The text is a number: cut it at its delimiters. Submatches would cost five times the
    // match on long texts.
    std::string_view rest = text.substr(text.find_first_not_of(' '));
    rest = rest.substr(0, rest.find(' '));
    const bool negative = rest.front() == '-';
    if (rest.front() == '+' || rest.front() == '-') rest.remove_prefix(1);
    const std::size_t exponent_at = rest.find_first_of("Ee");
    const std::string_view digits = rest.substr(0, exponent_at);
    const std::size_t mark_at = digits.find(mark);
    const std::string_view integer = digits.substr(0, mark_at);
    const std::string_view fraction =
        mark_at == std::string_view::npos ? std::string_view() : digits.substr(mark_at + 1);
    long exponent = 0;
    if (exponent_at != std::string_view::npos) {
        const std::string exponent_text(rest.substr(exponent_at + 1));
        exponent = std::strtol(exponent_text.c_str(), nullptr, 10);  // "" and "-" give 0
    }

    std::string c_text;
    c_text.reserve(integer.size() + fraction.size() + 16);
    c_text.append(integer.empty() ? "0" : integer).append(".").append(fraction);
    c_text += 'e';
    c_text += std::to_string(exponent);
    const long double value = CorrectlyRounded(c_text);
    if (std::isinf(value)) return std::nullopt;
    if (value == LDBL_MAX &&
        CompareDecimal(Normalise(integer, fraction, exponent), LargestFinite()) > 0) {
        return std::nullopt;  // rounds to the largest value, but lies above it
    }
    return negative ? -value : value;
}

std::string ConversionMessage(std::string_view text) {
    std::string message = "'";
    message.append(text).append("' is not a valid floating point value");
    return message;
}

}  // namespace calc::reference
