/*
 * Reads the display's number syntax into a sign, the digit runs on either side of the separator
 * and a decimal exponent, skipping digits eight characters at a time. Static asserts check the
 * word-wise digit test and both eight-digit readers at compile time.
 */
#include "core/decimal_syntax.h"

#include <cassert>

namespace calc {

namespace {

using digit_reading::IsMadeOfEightDigits;
using digit_reading::LittleEndianWord;
using digit_reading::LoadEightChars;

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The word that LoadEightChars makes of eight characters in memory.
constexpr std::uint64_t WordOf(const char (&text)[9]) {
    std::array<char, 8> chars{};
    for (std::size_t i = 0; i < chars.size(); ++i) chars[i] = text[i];
    return LittleEndianWord(chars);
}

// Built from memory, not written as constants, so that a wrong byte order fails to compile.
static_assert(IsMadeOfEightDigits(WordOf("12345678")) && IsMadeOfEightDigits(WordOf("09999990")));
// Bytes just below '0' and just above '9', at either end of the word, must fail.
static_assert(!IsMadeOfEightDigits(WordOf("1234567/")) && !IsMadeOfEightDigits(WordOf(":2345678")));
constexpr bool ReadsEightDigits(const char (&text)[9], std::uint32_t value) {
    return digit_reading::ParseEightDigitsWide(WordOf(text)) == value &&
           digit_reading::ParseEightDigitsNarrow(WordOf(text)) == value;
}
// Both readers must agree, leading zeros and inner zeros included.
static_assert(ReadsEightDigits("12345678", 12345678) && ReadsEightDigits("87654321", 87654321));
static_assert(ReadsEightDigits("00000001", 1) && ReadsEightDigits("99999999", 99999999));
static_assert(ReadsEightDigits("90000000", 90000000) && ReadsEightDigits("00010000", 10000));

// Exponent digits are taken while the running value is below this: the reading rule, and
// far beyond the 4,951 decimal orders of the 80-bit range.
constexpr int kExponentDigitLimit = 500;

std::size_t SkipDigits(std::string_view text, std::size_t pos) {
    // A word is loaded only while eight characters remain, so no read passes the text's end; the
    // tail goes one character at a time.
    while (pos + 8 <= text.size() && IsMadeOfEightDigits(LoadEightChars(text.data() + pos))) {
        pos += 8;
    }
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos;
}

}  // namespace

bool ScanNumber(std::string_view text, char mark, ScannedNumber& out) {
    std::size_t pos = 0;
    const std::size_t n = text.size();
    while (pos < n && text[pos] == ' ') ++pos;
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) out.negative = text[pos++] == '-';
    std::size_t begin = pos;
    pos = SkipDigits(text, pos);
    out.digits.integer = text.substr(begin, pos - begin);
    bool has_mark = false;
    if (pos < n && text[pos] == mark) {
        has_mark = true;
        begin = ++pos;
        pos = SkipDigits(text, pos);
        out.digits.fraction = text.substr(begin, pos - begin);
    }
    // A separator alone still counts, so with '.' as the mark "." and "-." pass with no digits;
    // empty text or a bare sign is refused.
    if (out.digits.size() == 0 && !has_mark) return false;
    if (pos < n && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool negative_exponent = false;
        if (pos < n && (text[pos] == '+' || text[pos] == '-'))
            negative_exponent = text[pos++] == '-';
        int value = 0;
        // The largest value reached is 499 x 10 + 9 = 4999; for "1E12345" reading stops at 1234,
        // and the 5 left over fails the end check.
        while (pos < n && IsDigit(text[pos]) && value < kExponentDigitLimit) {
            value = value * 10 + (text[pos++] - '0');
        }
        out.exponent = negative_exponent ? -value : value;
    }
    while (pos < n && text[pos] == ' ') ++pos;
    // Only trailing spaces may follow; "1E" still passes, with exponent 0.
    return pos == n;
}

}  // namespace calc
