#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "core/number_text.h"
#include "key_play.h"

namespace calc::testing {

// Expected registers: the three doubles compared bit for bit (so -0 is not +0), and the
// eight flags in their order as a string of digits, e.g. "10000000" for an addition.
inline constexpr const char* kNoFlags = "00000000";
struct ExpectedRegisters {
    double first;
    double second;
    double result;
    std::string flags;
};

inline bool Matches(const CalculatorRegisters& r, const ExpectedRegisters& e) {
    return SameBits(r.FirstOperand, e.first) && SameBits(r.SecondOperand, e.second) &&
           SameBits(r.ResultValue, e.result) && Flags(r) == e.flags;
}

}  // namespace calc::testing

namespace calc {
inline std::ostream& operator<<(std::ostream& os, const CalculatorRegisters& r) {
    return os << "{a=" << r.FirstOperand << " b=" << r.SecondOperand << " r=" << r.ResultValue
              << " flags=" << testing::Flags(r) << "}";
}
}  // namespace calc

namespace calc::testing {

// One row of a key-script table.
struct KeyCase {
    KeyScript keys;
    std::string display;
    std::string faults = "";
    std::optional<ExpectedRegisters> registers = std::nullopt;
};

inline std::string Describe(const KeyScript& keys) {
    std::string text;
    for (const auto& k : keys) text += "\"" + k + "\" ";
    return text;
}

inline void ExpectCase(const KeyCase& c) {
    SCOPED_TRACE(Describe(c.keys));
    const Outcome outcome = Play(c.keys);
    EXPECT_EQ(outcome.display, c.display);
    EXPECT_EQ(outcome.faults, c.faults);
    if (c.registers) {
        EXPECT_TRUE(Matches(outcome.registers, *c.registers)) << outcome.registers;
    }
}

}  // namespace calc::testing
