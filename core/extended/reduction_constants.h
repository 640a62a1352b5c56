#pragma once

// Written by calc87_write_reduction_constants (tests/differential/reduction_constants.cpp),
// from GNU MPFR; do not edit. A test writes it again and compares.

#include <cstdint>

namespace calc::trigonometry {

// clang-format off
// floor(2/pi x 2^320), most significant word first.
inline constexpr std::uint64_t kTwoOverPi[5] = {
    0xA2F9836E4E441529u,
    0xFC2757D1F534DDC0u,
    0xDB6295993C439041u,
    0xFE5163ABDEBBC561u,
    0xB7246E3A424DD2E0u,
};
// pi/2 x 2^127 rounded to nearest, most significant word first.
inline constexpr std::uint64_t kHalfPi[2] = {
    0xC90FDAA22168C234u,
    0xC4C6628B80DC1CD1u,
};
// clang-format on

}  // namespace calc::trigonometry
