#pragma once

// The working format: the 80-bit extended format on every machine, bit for bit. On x86 it is
// the processor's own (long double); elsewhere, or with CALC87_SOFT_EXTENDED, the software
// version of the same format. Both offer the same operations: + - * / and comparisons,
// conversions from integers and doubles, static_cast to double (nearest, ties to even) and to
// std::int64_t (of a whole value in range), and the functions below.
//   Abs, Trunc, SquareRoot (nearest, ties to even), IsInf, IsNaN,
//   BitsOf and FromBits (the fields, see extended_bits.h).

#if defined(CALC87_SOFT_EXTENDED)
#include "core/extended/soft_extended.h"
namespace calc {
using Extended = SoftExtended;
constexpr Extended FromBits(const ExtendedBits& bits) { return SoftExtended::OfBits(bits); }
}  // namespace calc
#else
#include "core/extended/x87_extended.h"
namespace calc {
using Extended = long double;
inline Extended FromBits(const ExtendedBits& bits) { return X87FromBits(bits); }
}  // namespace calc
#endif
