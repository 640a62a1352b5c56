/*
 * Maps each key caption to the Calculator member function that key runs, as one fixed table of 38
 * rows. KeyTable hands out the whole table, and FindKey looks up a single row by its caption.
 */
#include "core/key_table.h"

#include <array>

namespace calc {

namespace {

// Rows keep the order listed here, which is the order KeyTable yields them. If a caption appeared
// twice, FindKey would only ever return its first row.
constexpr std::array<KeyOperation, 38> kKeys{{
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

}  // namespace

// The span views the static array, so it stays valid for the life of the program.
std::span<const KeyOperation> KeyTable() { return kKeys; }

// Linear scan over 38 rows. Returns nullptr when no caption matches, including for an empty view.
const KeyOperation* FindKey(std::string_view caption) {
    for (const KeyOperation& key : kKeys) {
        // The comparison is exact and byte for byte, so non-ASCII captions must arrive in the same
        // encoding as written here.
        if (key.caption == caption) return &key;
    }
    return nullptr;
}

}  // namespace calc
