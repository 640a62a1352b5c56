#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "core/calculator.h"

namespace calc {

// One row per key: its caption, which the window shows and Calculator::Press() takes, and the
// operation it runs. The one place a caption is written.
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

// The caption of the key that runs this operation, or an empty view for none.
constexpr std::string_view CaptionOf(void (Calculator::*operation)()) {
    for (const KeyOperation& key : kKeyOperations)
        if (key.operation == operation) return key.caption;
    return {};
}

}  // namespace calc
