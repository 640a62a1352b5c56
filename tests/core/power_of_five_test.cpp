#include "core/power_of_five.h"

#include <gtest/gtest.h>

namespace calc {
namespace {

BigInteger Big(UInt128 value) {
    BigInteger big(static_cast<std::uint64_t>(value >> 64));
    big.ShiftLeft(64);
    big.Add(BigInteger(static_cast<std::uint64_t>(value)));
    return big;
}

BigInteger PowerOfTwo(std::int64_t exponent) {
    BigInteger power(1);
    power.ShiftLeft(exponent);
    return power;
}

// Every entry against the exact power: 5^q in (m - 1, m] x 2^e, and m x 2^e itself where the
// table says exact. For q < 0 that is (m - 1) x 5^-q < 2^-e <= m x 5^-q.
TEST(PowerOfFive, EveryEntryIsThePowerRoundedUp) {
    BigInteger five_to_n(1);  // 5^|q|
    for (std::int64_t n = 0; n <= kPowerOfFiveLimit; ++n) {
        for (const std::int64_t q : {n, -n}) {
            if (q == -n && n == 0) continue;
            SCOPED_TRACE(q);
            const PowerOfFive power = TabledPower(q);
            ASSERT_EQ(power.mantissa >> 127, 1u);
            ASSERT_EQ(power.error, q >= 0 && q <= 55 ? 0 : 1);
            BigInteger upper = Big(power.mantissa);
            BigInteger lower = Big(power.mantissa - 1);
            BigInteger exact = five_to_n;
            if (q >= 0) {
                if (power.exponent >= 0) {
                    upper.ShiftLeft(power.exponent);
                    lower.ShiftLeft(power.exponent);
                } else {
                    exact.ShiftLeft(-power.exponent);
                }
            } else {
                upper.MultiplyBy(five_to_n);
                lower.MultiplyBy(five_to_n);
                exact = PowerOfTwo(-power.exponent);
            }
            ASSERT_LT(Compare(lower, exact), 0);
            ASSERT_GE(Compare(upper, exact), 0);
            if (power.error == 0) {
                ASSERT_EQ(Compare(upper, exact), 0);
            }
        }
        five_to_n.MultiplyAddLimb(5, 0);
    }
}

}  // namespace
}  // namespace calc
