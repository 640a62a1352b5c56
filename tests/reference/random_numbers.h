#pragma once

// Random values and texts that aim at the hard cases of the conversions, for the
// differential tests and the benchmarks' corpus.

#include <random>
#include <string>

namespace calc::reference {

// Any double bit pattern, widened: normals, subnormals, zeros, infinities, NaNs.
long double RandomDouble(std::mt19937_64& random);

// Any valid 80-bit pattern, every exponent equally likely; the integer bit as the
// exponent requires.
long double RandomExtended(std::mt19937_64& random);

// Within a few steps of a decimal whose sixteenth significant digit is a 5 followed by
// zeros, where rounding half up on the sixteenth digit alone differs from rounding the value.
long double NearSixteenthDigitTie(std::mt19937_64& random);

// The exact midpoint of two finite values, in fixed-point form without trailing zeros.
std::string HalfwayFixed(long double a, long double b);

// Number-like texts: signs, blanks, leading zeros, separators, exponents, 1 to 800 digits.
std::string RandomDecimalText(std::mt19937_64& random, char mark);

// Exact midpoints between neighbouring 80-bit values (normal and subnormal), and texts a
// hair above or below them or cut short, written in plain or exponent form.
std::string NearHalfwayText(std::mt19937_64& random, char mark);

// Short strings over the characters the syntax cares about, mostly no numbers.
std::string RandomCharacterText(std::mt19937_64& random, char mark);

}  // namespace calc::reference
