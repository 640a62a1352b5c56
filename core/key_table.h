#pragma once

#include <span>
#include <string_view>

#include "core/calculator.h"

namespace calc {

// One row per key: its caption as the window shows it and the operation it runs.
struct KeyOperation {
    std::string_view caption;
    void (Calculator::*operation)();
};

std::span<const KeyOperation> KeyTable();

// The operation of the key with this caption, or nullptr.
const KeyOperation* FindKey(std::string_view caption);

}  // namespace calc
