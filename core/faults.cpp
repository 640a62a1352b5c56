#include "core/faults.h"

#include <string_view>

namespace calc {

namespace {

struct FaultText {
    std::string_view invalid_op;
    std::string_view zero_divide;
    std::string_view overflow;
    std::string_view convert_before;
    std::string_view convert_after;
};

constexpr FaultText kFaultText{
    .invalid_op = "Invalid floating point operation",
    .zero_divide = "Floating point division by zero",
    .overflow = "Floating point overflow",
    .convert_before = "'",
    .convert_after = "' is not a valid floating point value",
};

}  // namespace

EInvalidOp::EInvalidOp() : EMathError(std::string(kFaultText.invalid_op)) {}
EZeroDivide::EZeroDivide() : EMathError(std::string(kFaultText.zero_divide)) {}
EOverflow::EOverflow() : EMathError(std::string(kFaultText.overflow)) {}

EConvertError ConversionError(std::string_view text) {
    std::string message;
    message.reserve(kFaultText.convert_before.size() + text.size() +
                    kFaultText.convert_after.size());
    message.append(kFaultText.convert_before).append(text).append(kFaultText.convert_after);
    return EConvertError(std::move(message));
}

}  // namespace calc
