#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/big_integer.h"

namespace calc {

// The digits of a number, before and after the separator, as they stand in the text.
struct DecimalDigits {
    std::string_view integer;
    std::string_view fraction;

    std::int64_t size() const {
        return static_cast<std::int64_t>(integer.size() + fraction.size());
    }
    char operator[](std::int64_t i) const {
        const auto n = static_cast<std::int64_t>(integer.size());
        return i < n ? integer[static_cast<std::size_t>(i)]
                     : fraction[static_cast<std::size_t>(i - n)];
    }
};

struct ScannedNumber {
    bool negative = false;
    DecimalDigits digits;
    int exponent = 0;  // the number after E; 0 without one
};

// The display's number syntax, left to right, with `mark` as the separator; false when the
// text is not a number.
bool ScanNumber(std::string_view text, char mark, ScannedNumber& out);

// The reading of digit runs, inline for the conversions' inner loops.
namespace digit_reading {

// Digit runs are read eight characters at a time as one 64-bit word, the first character in
// the lowest byte on either byte order: the digit arithmetic below counts on it.
constexpr std::uint64_t LittleEndianWord(const std::array<char, 8>& chars) {
    const auto word = std::bit_cast<std::uint64_t>(chars);
    if constexpr (std::endian::native == std::endian::big) return __builtin_bswap64(word);
    return word;
}

inline std::uint64_t LoadEightChars(const char* p) {
    std::array<char, 8> chars;
    std::memcpy(chars.data(), p, chars.size());
    return LittleEndianWord(chars);
}

// Every byte 0x30..0x39: its high nibble is 3, and adding 6 leaves it 3. A byte whose sum
// carries into the next is 0xFA or more and fails by itself, so the word may be cut anywhere:
// 32-bit machines test two halves.
template <typename Word>
constexpr Word DigitBytesOff(Word chars) {
    constexpr Word kOnes = static_cast<Word>(~Word{0}) / 0xFF;
    constexpr Word kHigh = kOnes * 0xF0;
    return ((chars & kHigh) | (((chars + kOnes * 6) & kHigh) >> 4)) ^ (kOnes * 0x33);
}

constexpr bool IsMadeOfEightDigits(std::uint64_t chars) {
    if constexpr (sizeof(std::size_t) >= 8) return DigitBytesOff(chars) == 0;
    return (DigitBytesOff(static_cast<std::uint32_t>(chars)) |
            DigitBytesOff(static_cast<std::uint32_t>(chars >> 32))) == 0;
}

// The eight digits' value, the first the most significant: pairs, then quads, then all, in
// 64-bit products.
constexpr std::uint32_t ParseEightDigitsWide(std::uint64_t chars) {
    constexpr std::uint64_t kPairs = 10 * (1ULL << 8) + 1;
    constexpr std::uint64_t kQuads = 100 * (1ULL << 16) + 1;
    constexpr std::uint64_t kAll = 10000 * (1ULL << 32) + 1;
    chars = ((chars & 0x0F0F0F0F0F0F0F0F) * kPairs) >> 8;
    chars = ((chars & 0x00FF00FF00FF00FF) * kQuads) >> 16;
    return static_cast<std::uint32_t>(((chars & 0x0000FFFF0000FFFF) * kAll) >> 32);
}

// The same in 32-bit products, a quad at a time: a 64-bit product is three of them on 32-bit
// machines.
constexpr std::uint32_t ParseFourDigits(std::uint32_t chars) {
    chars = ((chars & 0x0F0F0F0F) * (10 * (1U << 8) + 1)) >> 8;
    return ((chars & 0x00FF00FF) * (100 * (1U << 16) + 1)) >> 16;
}

constexpr std::uint32_t ParseEightDigitsNarrow(std::uint64_t chars) {
    return ParseFourDigits(static_cast<std::uint32_t>(chars)) * 10000 +
           ParseFourDigits(static_cast<std::uint32_t>(chars >> 32));
}

constexpr std::uint32_t ParseEightDigits(std::uint64_t chars) {
    if constexpr (sizeof(std::size_t) >= 8) return ParseEightDigitsWide(chars);
    return ParseEightDigitsNarrow(chars);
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
inline std::string_view Slice(std::string_view text, std::int64_t from, std::int64_t to) {
    const auto size = static_cast<std::int64_t>(text.size());
    from = std::clamp<std::int64_t>(from, 0, size);
    to = std::clamp<std::int64_t>(to, from, size);
    return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

template <typename Integer>
Integer ValueOf(const DecimalDigits& digits, std::int64_t first, std::int64_t last) {
    const auto n = static_cast<std::int64_t>(digits.integer.size());
    const Integer value = AppendDigits(Integer{0}, Slice(digits.integer, first, last + 1));
    return AppendDigits(value, Slice(digits.fraction, first - n, last + 1 - n));
}

}  // namespace digit_reading

// digits[first..last] read as an integer; at most 19 of them.
inline std::uint64_t ChunkValue(const DecimalDigits& digits, std::int64_t first,
                                std::int64_t last) {
    assert(first >= 0 && last < digits.size() && last - first < 19);
    return digit_reading::ValueOf<std::uint64_t>(digits, first, last);
}

// The same for at most 38 digits. Past 19 they are set right-aligned in five words of eight
// characters, zeros before, so that every word is whole wherever the separator fell, and
// gathered with 32-bit factors, which 32-bit machines multiply in four products.
inline UInt128 DigitsValue(const DecimalDigits& digits, std::int64_t first, std::int64_t last) {
    assert(first >= 0 && last < digits.size() && last - first < 38);
    if (last - first < 19) return ChunkValue(digits, first, last);
    const auto n = static_cast<std::int64_t>(digits.integer.size());
    const std::string_view integer = digit_reading::Slice(digits.integer, first, last + 1);
    const std::string_view fraction =
        digit_reading::Slice(digits.fraction, first - n, last + 1 - n);
    std::array<char, 40> chars;
    chars.fill('0');
    char* const fraction_start = chars.data() + chars.size() - fraction.size();
    // std::copy, as an empty part may have no storage at all (memcpy from null is undefined).
    std::copy(fraction.begin(), fraction.end(), fraction_start);
    std::copy(integer.begin(), integer.end(), fraction_start - integer.size());
    using digit_reading::LoadEightChars;
    using digit_reading::ParseEightDigits;
    UInt128 value = ParseEightDigits(LoadEightChars(chars.data()));
    for (std::size_t i = 8; i < chars.size(); i += 8) {
        value = MultiplyAdd(value, 100000000, ParseEightDigits(LoadEightChars(chars.data() + i)));
    }
    return value;
}

}  // namespace calc
