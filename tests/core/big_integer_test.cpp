#include "core/big_integer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace calc {
namespace {

// Limbs, least significant first, as a BigInteger built one limb at a time.
BigInteger FromLimbs(const std::vector<std::uint64_t>& limbs) {
    BigInteger value;
    for (auto it = limbs.rbegin(); it != limbs.rend(); ++it) {
        value.ShiftLeft(64);
        value.Add(BigInteger(*it));
    }
    return value;
}

// a x b the long way: one limb of b at a time, shifted into place.
BigInteger ProductByLimbs(const BigInteger& a, const std::vector<std::uint64_t>& b) {
    BigInteger sum;
    for (auto it = b.rbegin(); it != b.rend(); ++it) {
        sum.ShiftLeft(64);
        BigInteger part = a;
        part.MultiplyAdd(*it, 0);
        sum.Add(part);
    }
    return sum;
}

std::vector<std::uint64_t> RandomLimbs(std::mt19937_64& random, std::size_t n) {
    std::vector<std::uint64_t> limbs(n);
    for (auto& limb : limbs) {
        // All-ones and zero limbs make the longest carry and borrow chains.
        const auto kind = random() % 4;
        limb = kind == 0 ? ~std::uint64_t{0} : kind == 1 ? 0 : random();
    }
    limbs.back() |= 1;  // the stated length
    return limbs;
}

// Sizes on both sides of the Karatsuba threshold, balanced and lopsided.
TEST(BigInteger, ProductsMatchTheLongWay) {
    std::mt19937_64 random(87);
    const std::size_t sizes[][2] = {{1, 1},     {3, 200},   {47, 47}, {48, 48},
                                    {49, 97},   {60, 31},   {96, 96}, {97, 50},
                                    {150, 149}, {300, 301}, {600, 2}, {600, 75}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1] << " limbs");
        const auto a_limbs = RandomLimbs(random, size[0]);
        const auto b_limbs = RandomLimbs(random, size[1]);
        BigInteger product = FromLimbs(a_limbs);
        product.MultiplyBy(FromLimbs(b_limbs));
        EXPECT_EQ(Compare(product, ProductByLimbs(FromLimbs(a_limbs), b_limbs)), 0);
    }
}

// The cached powers start at 5^1024 and end at 5^17408; beyond that small steps go on.
TEST(BigInteger, PowersOfFiveMatchRepeatedFives) {
    for (std::int64_t exponent : {0, 1, 27, 28, 1023, 1024, 1025, 4999, 16955, 17408, 17500}) {
        SCOPED_TRACE(exponent);
        BigInteger power(3);
        power.MultiplyByPowerOfFive(exponent);
        BigInteger fives(3);
        for (std::int64_t i = 0; i < exponent; ++i) fives.MultiplyAdd(5, 0);
        EXPECT_EQ(Compare(power, fives), 0);
    }
}

}  // namespace
}  // namespace calc
