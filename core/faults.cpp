/*
 * Builds each arithmetic fault's message from the fixed texts in kFaultText, and a conversion
 * error's message by putting the given text between the before and after parts.
 */
#include "core/faults.h"

#include <string_view>

namespace calc {

EInvalidOp::EInvalidOp() : EMathError(std::string(kFaultText.invalid_op)) {}
EZeroDivide::EZeroDivide() : EMathError(std::string(kFaultText.zero_divide)) {}
EOverflow::EOverflow() : EMathError(std::string(kFaultText.overflow)) {}

EConvertError ConversionError(std::string_view text) {
    std::string message;
    // Reserves the three parts' combined length up front, so the appends below never reallocate.
    message.reserve(kFaultText.convert_before.size() + text.size() +
                    kFaultText.convert_after.size());
    message.append(kFaultText.convert_before).append(text).append(kFaultText.convert_after);
    return EConvertError(std::move(message));
}

}  // namespace calc
