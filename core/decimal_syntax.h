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

// Every byte 0x30..0x39: its high nibble is 3, and adding 6 leaves it 3.
constexpr bool IsMadeOfEightDigits(std::uint64_t chars) {
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0;
    return ((chars & kHigh) | (((chars + 0x0606060606060606) & kHigh) >> 4)) == 0x3333333333333333;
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

// The same for at most 38 digits: two 64-bit runs and one wide product, which on 32-bit
// machines costs a fraction of a 128-bit product per eight digits.
inline UInt128 DigitsValue(const DecimalDigits& digits, std::int64_t first, std::int64_t last) {
    assert(first >= 0 && last < digits.size() && last - first < 38);
    constexpr std::int64_t kRun = 19;
    if (last - first < kRun) return ChunkValue(digits, first, last);
    constexpr std::uint64_t kTenToRun = 10'000'000'000'000'000'000ULL;
    return UInt128{ChunkValue(digits, first, last - kRun)} * kTenToRun +
           ChunkValue(digits, last - kRun + 1, last);
}

}  // namespace calc
