#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/calculator.h"
#include "core/faults.h"
#include "core/key_table.h"
#include "core/number_text.h"
#include "fault_name.h"

namespace calc::testing {

// A key script: each entry is a key caption, or a run of digits and commas standing for
// the keys that enter it, or "type:<text>" for text typed into the field.
using KeyScript = std::vector<std::string>;

// What a script leaves: the display, the faults raised in order ("" for none), and the
// registers.
struct Outcome {
    std::string display;
    std::string faults;
    CalculatorRegisters registers;
};

inline void PressLoggingFault(Calculator& calculator, std::string_view caption,
                              std::string& faults) {
    try {
        calculator.Press(caption);
    } catch (const std::exception& e) {
        if (!faults.empty()) faults += ',';
        faults += FaultName(e);
    }
}

inline Outcome Play(const KeyScript& script) {
    TextDisplay display;
    Calculator calculator(display);
    Outcome outcome;
    for (const std::string& entry : script) {
        if (entry.rfind("type:", 0) == 0) {
            display.Set(entry.substr(5));
        } else if (FindKey(entry) != nullptr) {
            PressLoggingFault(calculator, entry, outcome.faults);
        } else {
            for (char c : entry) PressLoggingFault(calculator, std::string(1, c), outcome.faults);
        }
    }
    outcome.display = display.Text();
    outcome.registers = calculator.Registers();
    return outcome;
}

// Expected registers: the three doubles compared bit for bit (so -0 is not +0), and the
// eight flags in their order as a string of digits, e.g. "10000000" for an addition.
inline constexpr const char* kNoFlags = "00000000";
struct ExpectedRegisters {
    double first;
    double second;
    double result;
    std::string flags;
};

inline std::string Flags(const CalculatorRegisters& r) {
    std::string flags;
    for (std::int32_t f : {r.PendingAdd, r.PendingSubtract, r.PendingMultiply, r.PendingDivide,
                           r.PendingRoot, r.PendingPower, r.PendingLog, r.PendingPercent}) {
        flags += std::to_string(f);
    }
    return flags;
}

inline bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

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

// The examples are written for a locale whose decimal separator is the comma.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalMark(','); }
    void TearDown() override { SetDecimalMark('.'); }
};

}  // namespace calc::testing
