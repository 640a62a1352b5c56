#include "core/power_of_five.h"

#include <array>
#include <cassert>

namespace calc {
namespace power_of_five_tables {

namespace {

constexpr UInt128 SmallPowerOfFive(int exponent) {
    UInt128 power = 1;
    for (; exponent > 0; --exponent) power *= 5;
    return power;
}

// 5^55 is the largest power of five in 128 bits, so the fine powers are exact.
static_assert(SmallPowerOfFive(kFineSteps - 2) <= ~UInt128{0} / 5 &&
              SmallPowerOfFive(kFineSteps - 1) > ~UInt128{0} / 5);
static_assert(std::int64_t{kFineSteps} * kCoarseLimit == kPowerOfFiveLimit);

constexpr std::array<PowerOfFive, kFineSteps> FinePowers() {
    std::array<PowerOfFive, kFineSteps> fine{};
    for (int b = 0; b < kFineSteps; ++b) {
        const UInt128 power = SmallPowerOfFive(b);
        const int shift = 128 - BitWidth(power);
        fine[b] = {power << shift, -shift, 0};
    }
    return fine;
}

// The leading 128 bits of a number of more than 128 bits, plus `units`: one unit puts it
// above the number itself, two above anything less than one unit larger (the reciprocals
// below); never more than `units` above, so that bounds the error.
PowerOfFive RoundedUp(const BigInteger& value, std::int64_t extra_exponent, int units) {
    assert(value.BitLength() > 128);
    UInt128 top = value.Top128();
    std::int64_t exponent = value.BitLength() - 128 + extra_exponent;
    if (top > ~UInt128{0} - static_cast<unsigned>(units)) {  // would carry out
        top >>= 1;
        ++exponent;
    }
    return {top + static_cast<unsigned>(units), static_cast<int>(exponent), units + 1};
}

}  // namespace

PowerTables BuildPowerTables() {
    PowerTables tables{FinePowers(), {}};
    tables.coarse[kCoarseLimit] = tables.fine[0];
    BigInteger power(1);
    for (int a = 1; a <= kCoarseLimit; ++a) {
        power.MultiplyByPowerOfFive(kFineSteps);
        tables.coarse[kCoarseLimit + a] = RoundedUp(power, 0, 1);
    }
    // floor(2^k / 5^(56a)) in full would be 12,000-bit divisions; instead a reciprocal of
    // about 300 bits is multiplied by 2^131 / 5^56 (about 1.96, as 5^56 is just above 2^130)
    // at each step, floored. The floors leave it less than 2^a below the true one after a
    // steps, far under the 128 bits kept, so the top bits plus two are above it.
    constexpr int kStepShift = 131;
    static_assert(SmallPowerOfFive(kFineSteps - 1) > ~UInt128{0} / 5 * 4);  // 5^56 > 2^130
    std::int64_t k = 256;  // the reciprocal's starting width: 2^256 / 1
    BigInteger reciprocal(1);
    reciprocal.ShiftLeft(k);
    for (int a = 1; a <= kCoarseLimit; ++a) {
        reciprocal.ShiftLeft(kStepShift);
        k += kStepShift;
        reciprocal.DivideByPowerOfFive(kFineSteps);
        tables.coarse[kCoarseLimit - a] = RoundedUp(reciprocal, -k, 2);
    }
    return tables;
}

}  // namespace power_of_five_tables
}  // namespace calc
