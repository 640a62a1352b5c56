#pragma once

#include <cstdint>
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

// digits[first..last] read as an integer; at most 38 of them.
UInt128 DigitsValue(const DecimalDigits& digits, std::int64_t first, std::int64_t last);
// The same for at most 19 digits.
std::uint64_t ChunkValue(const DecimalDigits& digits, std::int64_t first, std::int64_t last);

}  // namespace calc
