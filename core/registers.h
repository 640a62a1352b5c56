#pragma once

#include <cstdint>

namespace calc {

// The calculator's whole state apart from the display text. All zero at start; only
// the two-operand keys, "=" and the one-key functions write it. A flag is raised when > 0.
struct CalculatorRegisters {
    double FirstOperand = 0.0;
    double SecondOperand = 0.0;
    double ResultValue = 0.0;
    std::int32_t PendingAdd = 0;
    std::int32_t PendingSubtract = 0;
    std::int32_t PendingMultiply = 0;
    std::int32_t PendingDivide = 0;
    std::int32_t PendingRoot = 0;
    std::int32_t PendingPower = 0;
    std::int32_t PendingLog = 0;
    std::int32_t PendingPercent = 0;
};

}  // namespace calc
