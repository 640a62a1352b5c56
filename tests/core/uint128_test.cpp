/*
 * Checks UInt128 against known products, quotients and remainders, then against 200000 random
 * operand pairs. For those pairs, division and multiplication must undo each other and shifts must
 * match masking. Where the compiler has unsigned __int128, each random result must also equal that
 * type's. Results are split into Halves so failures compare and print both 64-bit words.
 */
#include "core/uint128.h"

#include <gtest/gtest.h>

#include <random>

namespace calc {
namespace {

struct Halves {
    std::uint64_t high;
    std::uint64_t low;
    bool operator==(const Halves&) const = default;
};

UInt128 Make(Halves h) { return (UInt128{h.high} << 64) | h.low; }
Halves Split(UInt128 x) {
    return {static_cast<std::uint64_t>(x >> 64), static_cast<std::uint64_t>(x)};
}

// Found by gtest in the operands' namespace, so failed comparisons print high:low in hex instead
// of raw bytes.
void PrintTo(const Halves& h, std::ostream* os) {
    *os << std::hex << "0x" << h.high << ":" << h.low;
}

// Words that make the long carries, the quotient digit corrections of the division and the
// shortcuts for short operands: zeros, all ones, single bits, 32-bit halves, random.
std::uint64_t RandomWord(std::mt19937_64& random) {
    switch (random() % 6) {
        case 0:
            return 0;
        case 1:
            return ~std::uint64_t{0};
        case 2:
            return std::uint64_t{1} << (random() % 64);
        case 3:
            return random() >> 32;
        case 4:
            return (random() | std::uint64_t{1} << 63) & ~std::uint64_t{0xFFFFFFFF};
        default:
            return random() >> (random() % 64);
    }
}

Halves RandomHalves(std::mt19937_64& random) { return {RandomWord(random), RandomWord(random)}; }

TEST(UInt128, KnownValues) {
    const UInt128 all = ~UInt128{0};
    // (2^128 - 1)^2 is 2^256 - 2^129 + 1, which is 1 modulo 2^128.
    EXPECT_EQ(Split(all * all), (Halves{0, 1}));
    EXPECT_EQ(Split(all / 3), (Halves{0x5555555555555555, 0x5555555555555555}));
    EXPECT_EQ(Split(all % 10), (Halves{0, 5}));  // 2^128 - 1 = ...211455
    // 10^19 fits in one word; its square 10^38 needs both, since it is below 2^128 but far above
    // 2^64.
    const UInt128 ten_to_19 = 10000000000000000000u;
    const UInt128 ten_to_38 = ten_to_19 * ten_to_19;
    EXPECT_EQ(Split(ten_to_38), (Halves{0x4B3B4CA85A86C47A, 0x098A224000000000}));
    EXPECT_EQ(Split(ten_to_38 / ten_to_19), (Halves{0, 10000000000000000000u}));
    // 10^38 is a multiple of 10^19, so adding 7 leaves a remainder of exactly 7.
    EXPECT_EQ(Split((ten_to_38 + 7) % ten_to_19), (Halves{0, 7}));
    EXPECT_EQ(Split(UInt128{1} << 127 >> 127), (Halves{0, 1}));
    EXPECT_TRUE(UInt128{5} < Make({1, 0}) && Make({1, 0}) > ~std::uint64_t{0});
}

// Division and multiplication undo each other, and the shifts move the halves as a whole;
// where the compiler has a 128-bit integer, every result is also the same as its.
TEST(UInt128, ArithmeticOnRandomOperands) {
    std::mt19937_64 random(128);
    for (int i = 0; i < 200000; ++i) {
        const Halves ha = RandomHalves(random);
        Halves hb = RandomHalves(random);
        // A zero divisor is made 1 so that a / b and a % b stay defined.
        if (hb == Halves{0, 0}) hb.low = 1;
        const UInt128 a = Make(ha);
        const UInt128 b = Make(hb);
        const int shift = static_cast<int>(random() % 128);
        SCOPED_TRACE(::testing::PrintToString(ha) + " " + ::testing::PrintToString(hb));
        const UInt128 q = a / b;
        const UInt128 r = a % b;
        ASSERT_TRUE(r < b);
        ASSERT_EQ(Split(q * b + r), ha);
        ASSERT_EQ(Split(a + b - b), ha);
        // Shifting left then right by the same count clears the top count bits, as the mask ~0 >>
        // shift does; shift is below 128, so both shifts stay defined.
        ASSERT_EQ(Split((a << shift) >> shift), Split(a & (~UInt128{0} >> shift)));
#if defined(__SIZEOF_INT128__)
        __extension__ using Reference = unsigned __int128;
        const Reference ra = (Reference{ha.high} << 64) | ha.low;
        const Reference rb = (Reference{hb.high} << 64) | hb.low;
        const auto same = [](UInt128 x, Reference y) {
            return Split(x) ==
                   Halves{static_cast<std::uint64_t>(y >> 64), static_cast<std::uint64_t>(y)};
        };
        ASSERT_TRUE(same(a * b, ra * rb));
        // MultiplyAdd takes a 32-bit factor and addend, here cut from b's words, and the reference
        // computes the same a x factor + addend modulo 2^128.
        const auto factor = static_cast<std::uint32_t>(hb.low);
        const auto addend = static_cast<std::uint32_t>(hb.high);
        ASSERT_TRUE(same(MultiplyAdd(a, factor, addend), ra * factor + addend));
        ASSERT_TRUE(same(q, ra / rb));
        ASSERT_TRUE(same(r, ra % rb));
        ASSERT_TRUE(same(a - b, ra - rb));
        ASSERT_TRUE(same(a << shift, ra << shift));
        ASSERT_TRUE(same(a >> shift, ra >> shift));
        ASSERT_EQ(a < b, ra < rb);
#endif
    }
}

}  // namespace
}  // namespace calc
