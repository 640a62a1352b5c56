#include "core/decimal_syntax.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace calc {

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digit runs are read eight characters at a time, as one little-endian 64-bit word.
std::uint64_t LoadEightChars(const char* p) {
    std::uint64_t chars;
    std::memcpy(&chars, p, sizeof chars);
    return chars;
}

// Every byte 0x30..0x39: its high nibble is 3, and adding 6 leaves it 3.
constexpr bool IsMadeOfEightDigits(std::uint64_t chars) {
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0;
    return ((chars & kHigh) | (((chars + 0x0606060606060606) & kHigh) >> 4)) ==
           0x3333333333333333;
}

// The eight digits' value, the first the most significant: pairs, then quads, then all.
constexpr std::uint32_t ParseEightDigits(std::uint64_t chars) {
    constexpr std::uint64_t kPairs = 10 * (1ULL << 8) + 1;
    constexpr std::uint64_t kQuads = 100 * (1ULL << 16) + 1;
    constexpr std::uint64_t kAll = 10000 * (1ULL << 32) + 1;
    chars = ((chars & 0x0F0F0F0F0F0F0F0F) * kPairs) >> 8;
    chars = ((chars & 0x00FF00FF00FF00FF) * kQuads) >> 16;
    return static_cast<std::uint32_t>(((chars & 0x0000FFFF0000FFFF) * kAll) >> 32);
}

// "12345678" and "87654321" as little-endian words.
static_assert(IsMadeOfEightDigits(0x3837363534333231) && !IsMadeOfEightDigits(0x383736353433322F));
static_assert(ParseEightDigits(0x3837363534333231) == 12345678);
static_assert(ParseEightDigits(0x3132333435363738) == 87654321);

// Exponent digits are taken while the running value is below this: the reading rule, and
// far beyond the 4,951 decimal orders of the 80-bit range.
constexpr int kExponentDigitLimit = 500;

std::size_t SkipDigits(std::string_view text, std::size_t pos) {
    while (pos + 8 <= text.size() && IsMadeOfEightDigits(LoadEightChars(text.data() + pos))) {
        pos += 8;
    }
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    return pos;
}

// The digits appended to value; value and them together at most 38 digits (19 for 64 bits).
template <typename Integer>
Integer AppendDigits(Integer value, std::string_view digits) {
    std::size_t i = 0;
    for (; i + 8 <= digits.size(); i += 8) {
        value = value * 100000000 + ParseEightDigits(LoadEightChars(digits.data() + i));
    }
    for (; i < digits.size(); ++i) value = value * 10 + static_cast<unsigned>(digits[i] - '0');
    return value;
}

// text[from, to), both clamped to the text.
std::string_view Slice(std::string_view text, std::int64_t from, std::int64_t to) {
    const auto size = static_cast<std::int64_t>(text.size());
    from = std::clamp<std::int64_t>(from, 0, size);
    to = std::clamp<std::int64_t>(to, from, size);
    return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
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
    if (out.digits.size() == 0 && !has_mark) return false;
    if (pos < n && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool negative_exponent = false;
        if (pos < n && (text[pos] == '+' || text[pos] == '-'))
            negative_exponent = text[pos++] == '-';
        int value = 0;
        while (pos < n && IsDigit(text[pos]) && value < kExponentDigitLimit) {
            value = value * 10 + (text[pos++] - '0');
        }
        out.exponent = negative_exponent ? -value : value;
    }
    while (pos < n && text[pos] == ' ') ++pos;
    return pos == n;
}

template <typename Integer>
Integer ValueOf(const DecimalDigits& digits, std::int64_t first, std::int64_t last) {
    const auto n = static_cast<std::int64_t>(digits.integer.size());
    const Integer value = AppendDigits(Integer{0}, Slice(digits.integer, first, last + 1));
    return AppendDigits(value, Slice(digits.fraction, first - n, last + 1 - n));
}

UInt128 DigitsValue(const DecimalDigits& digits, std::int64_t first, std::int64_t last) {
    assert(first >= 0 && last < digits.size() && last - first < 38);
    return ValueOf<UInt128>(digits, first, last);
}

std::uint64_t ChunkValue(const DecimalDigits& digits, std::int64_t first, std::int64_t last) {
    assert(first >= 0 && last < digits.size() && last - first < 19);
    return ValueOf<std::uint64_t>(digits, first, last);
}

}  // namespace calc
