#include "core/subnormal_halfway.h"

#include <array>
#include <cassert>
#include <vector>

namespace calc {

namespace {

// Base 10^9 in 32-bit words on every machine: a word's product with another fits in 64 bits,
// and a word is a run of nine of the text's digits.
constexpr std::uint32_t kBase = 1'000'000'000;
constexpr std::int64_t kBaseDigits = 9;
using DecimalWords = std::vector<std::uint32_t>;  // least significant first

constexpr auto kPowersOfTen = [] {
    std::array<std::uint32_t, kBaseDigits + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();

void MultiplyBy(DecimalWords& number, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& word : number) {
        const std::uint64_t product = std::uint64_t{word} * factor + carry;
        word = static_cast<std::uint32_t>(product % kBase);
        carry = product / kBase;
    }
    for (; carry != 0; carry /= kBase) number.push_back(static_cast<std::uint32_t>(carry % kBase));
}

// 5^16446, made on first use: about 1,280 words, a few milliseconds once.
const DecimalWords& FivePower() {
    static const DecimalWords power = [] {
        constexpr std::int64_t kStep = 13;  // 5^13 < 2^32
        std::uint32_t five_to_step = 1;
        for (std::int64_t i = 0; i < kStep; ++i) five_to_step *= 5;
        DecimalWords number{1};
        number.reserve(kSubnormalHalfwayExponent * 7 / 10 / kBaseDigits + 2);  // log10 5 < 0.7
        std::int64_t left = kSubnormalHalfwayExponent;
        for (; left >= kStep; left -= kStep) MultiplyBy(number, five_to_step);
        for (; left > 0; --left) MultiplyBy(number, 5);
        return number;
    }();
    return power;
}

// (2m + 1) x 5^16446: 2m + 1 < 2^65 < 10^27 is three words, each column three products.
DecimalWords HalfwayDigits(std::uint64_t m) {
    std::array<std::uint64_t, 3> odd{m % kBase, m / kBase % kBase, m / kBase / kBase};
    std::uint64_t carry = 1;
    for (std::uint64_t& word : odd) {
        word = 2 * word + carry;
        carry = word / kBase;
        word %= kBase;
    }
    assert(carry == 0);
    const DecimalWords& power = FivePower();
    DecimalWords product(power.size() + odd.size());
    carry = 0;
    for (std::size_t i = 0; i < product.size(); ++i) {
        std::uint64_t column = carry;  // below 3 x 10^18 + 10^10 < 2^64
        for (std::size_t t = 0; t < odd.size(); ++t) {
            if (i >= t && i - t < power.size()) column += odd[t] * power[i - t];
        }
        product[i] = static_cast<std::uint32_t>(column % kBase);
        carry = column / kBase;
    }
    assert(carry == 0);
    while (product.back() == 0) product.pop_back();
    return product;
}

int DigitCount(std::uint32_t word) {
    int count = 1;
    while (count < kBaseDigits && word >= kPowersOfTen[static_cast<std::size_t>(count)]) ++count;
    return count;
}

}  // namespace

int CompareWithSubnormalHalfway(const DecimalDigits& digits, std::int64_t first, std::int64_t last,
                                std::int64_t exponent, std::uint64_t m) {
    assert(first <= last && digits[first] != '0' && digits[last] != '0');
    const DecimalWords halfway = HalfwayDigits(m);
    // Word i holds the digits of exponents 9i - 16446 to 9i - 16438; the text's digit j is
    // that of exponent `exponent` + last - j.
    const auto index_of = [&](std::int64_t digit_exponent) {
        return last - (digit_exponent - exponent);
    };
    const auto top = static_cast<std::int64_t>(halfway.size()) - 1;
    const std::int64_t halfway_leading = kBaseDigits * top +
                                         DigitCount(halfway[static_cast<std::size_t>(top)]) - 1 -
                                         kSubnormalHalfwayExponent;
    const std::int64_t text_leading = exponent + last - first;
    if (text_leading != halfway_leading) return text_leading > halfway_leading ? 1 : -1;
    for (std::int64_t i = top; i >= 0; --i) {
        const std::int64_t lowest = kBaseDigits * i - kSubnormalHalfwayExponent;
        const std::int64_t from = std::max(index_of(lowest + kBaseDigits - 1), first);
        const std::int64_t to = index_of(lowest);
        std::uint64_t word = 0;
        if (from <= std::min(to, last)) {
            // The text's digits past its last are zeros.
            word = ChunkValue(digits, from, std::min(to, last)) *
                   kPowersOfTen[static_cast<std::size_t>(to - std::min(to, last))];
        }
        const std::uint32_t halfway_word = halfway[static_cast<std::size_t>(i)];
        if (word != halfway_word) return word > halfway_word ? 1 : -1;
    }
    // Every digit of the halfway point matched: the text is above it by any digit further down.
    return index_of(-kSubnormalHalfwayExponent) < last ? 1 : 0;
}

}  // namespace calc
