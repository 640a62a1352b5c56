#pragma once

#include <exception>
#include <functional>
#include <string>

#include "core/faults.h"

namespace calc::testing {

// The class name of a calculator failure, or "unexpected" for any other exception.
inline std::string FaultName(const std::exception& e) {
    if (dynamic_cast<const EConvertError*>(&e)) return "EConvertError";
    if (dynamic_cast<const EInvalidOp*>(&e)) return "EInvalidOp";
    if (dynamic_cast<const EZeroDivide*>(&e)) return "EZeroDivide";
    if (dynamic_cast<const EOverflow*>(&e)) return "EOverflow";
    return "unexpected";
}

// The failure a step raises, "" for none.
inline std::string FaultOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        return FaultName(e);
    }
    return "";
}

}  // namespace calc::testing
