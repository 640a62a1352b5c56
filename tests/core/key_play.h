#pragma once

// Playing key scripts on the core, without a test framework: shared by the core tests and
// the key-script runner.

#include <bit>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/calculator.h"
#include "core/display.h"
#include "core/key_table.h"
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

// Plays one entry of a script, adding the faults it raises to `faults`.
inline void PlayEntry(Calculator& calculator, Display& display, const std::string& entry,
                      std::string& faults) {
    if (entry.rfind("type:", 0) == 0) {
        display.Set(entry.substr(5));
    } else if (FindKey(entry) != nullptr) {
        PressLoggingFault(calculator, entry, faults);
    } else {
        for (char c : entry) PressLoggingFault(calculator, std::string(1, c), faults);
    }
}

// The examples are written for a locale whose decimal separator is the comma.
inline Outcome Play(const KeyScript& script) {
    TextDisplay display;
    Calculator calculator(display);
    calculator.SetDecimalMark(',');
    Outcome outcome;
    for (const std::string& entry : script) PlayEntry(calculator, display, entry, outcome.faults);
    outcome.display = display.Text();
    outcome.registers = calculator.Registers();
    return outcome;
}

// The eight flags in their order as a string of digits, e.g. "10000000" for an addition.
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

}  // namespace calc::testing
