#pragma once

// Independent answers for the number conversions, built on glibc: its printf prints exact
// decimal expansions and its strtold rounds correctly. Shared by the differential tests and
// the fuzz targets, so both judge the core by the same rules.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calc::reference {

// The ten bytes of an 80-bit value; the six padding bytes of a long double are ignored.
bool SameBits(long double a, long double b);
std::string BitsHex(long double value);
long double FromBits(std::uint64_t significand, std::uint16_t sign_and_exponent);

// The exact decimal expansion of a finite value in fixed-point form ("-12.375"), with at
// least `min_fraction_digits` digits after the point.
std::string ExactFixed(long double value, int min_fraction_digits = 0);

// The first `count` significant digits of |value| (finite, non-zero), cut off, not rounded,
// and N with |value| = 0.d1d2... x 10^N.
struct LeadingDigits {
    std::string digits;
    int exponent;
};
LeadingDigits TruncatedDigits(long double value, int count);

// The significant digits of a non-negative fixed-point text ("0.0125" -> "125", N = -1);
// no digits for zero.
LeadingDigits SignificantDigits(std::string_view fixed);

// glibc's correctly rounded reading of a C-locale text.
long double CorrectlyRounded(const std::string& c_text);

// What FormatNumber must give: fifteen digits rounded half up on the sixteenth, the plain or
// exponent layout, `mark` as the separator.
std::string ExpectedFormat(long double value, char mark);

// Whether `text` follows the output layout (sign, digits, separator, exponent, no trailing
// zeros, the form that N calls for), without looking at any value.
bool FollowsFormatLayout(std::string_view text, char mark);

// What ParseNumber must give for `text` with separator `mark`: the correctly rounded value,
// or nothing when the text is no number (syntax, or a magnitude above the largest 80-bit
// value).
std::optional<long double> ExpectedParse(std::string_view text, char mark);

// The message of the conversion error for `text`.
std::string ConversionMessage(std::string_view text);

}  // namespace calc::reference
