#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "core/calculator.h"

namespace calc {

// One row per key: its caption as the window shows it and the operation it runs.
struct KeyOperation {
    std::string_view caption;
    void (Calculator::*operation)();
};

inline constexpr std::size_t kKeyCount = 38;

inline constexpr std::array<KeyOperation, kKeyCount> kKeyOperations{{
    {"0", &Calculator::Digit0},
    {"1", &Calculator::Digit1},
    {"2", &Calculator::Digit2},
    {"3", &Calculator::Digit3},
    {"4", &Calculator::Digit4},
    {"5", &Calculator::Digit5},
    {"6", &Calculator::Digit6},
    {"7", &Calculator::Digit7},
    {"8", &Calculator::Digit8},
    {"9", &Calculator::Digit9},
    {",", &Calculator::Comma},
    {"<=", &Calculator::Backspace},
    {"C", &Calculator::Clear},
    {"+/-", &Calculator::ChangeSign},
    {"+", &Calculator::Add},
    {"-", &Calculator::Subtract},
    {"*", &Calculator::Multiply},
    {"/", &Calculator::Divide},
    {"sqrt(x)(y)", &Calculator::Root},
    {"x^n", &Calculator::Power},
    {"log(x)(y)", &Calculator::Log},
    {"%", &Calculator::Percent},
    {"=", &Calculator::Equals},
    {"cos(x)", &Calculator::Cos},
    {"sin(x)", &Calculator::Sin},
    {"tg(x)", &Calculator::Tg},
    {"ctg(x)", &Calculator::Ctg},
    {"x^2", &Calculator::Square},
    {"x^3", &Calculator::Cube},
    {"sqrt(x)", &Calculator::Sqrt},
    {"10^x", &Calculator::TenToX},
    {"ln", &Calculator::Ln},
    {"lg(x)", &Calculator::Lg},
    {"x!", &Calculator::Factorial},
    {"Радианы", &Calculator::ToRadians},
    {"Градусы", &Calculator::ToDegrees},
    {"Pi", &Calculator::Pi},
    {"e", &Calculator::E},
}};

constexpr std::span<const KeyOperation> KeyTable() { return kKeyOperations; }

// The position of the key with this caption in the table, or kKeyCount.
constexpr std::size_t KeyIndex(std::string_view caption) {
    std::size_t index = 0;
    while (index < kKeyCount && kKeyOperations[index].caption != caption) ++index;
    return index;
}

// The operation of the key with this caption, or nullptr.
constexpr const KeyOperation* FindKey(std::string_view caption) {
    const std::size_t index = KeyIndex(caption);
    return index < kKeyCount ? &kKeyOperations[index] : nullptr;
}

// True when a key layout has one row for every key, each naming a different one: lets the
// window check its table against this one at compile time. Works on positions, not pointers:
// GCC's sanitizer builds cannot compare pointers into the table in a constant expression.
template <typename Row, std::size_t N>
constexpr bool NamesEveryKeyOnce(const Row (&rows)[N], const char* Row::*caption) {
    std::array<bool, kKeyCount> named{};
    for (const Row& row : rows) {
        const std::size_t index = KeyIndex(row.*caption);
        if (index == kKeyCount || named[index]) return false;
        named[index] = true;
    }
    return N == kKeyCount;
}

}  // namespace calc
