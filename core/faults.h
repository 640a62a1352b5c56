#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace calc {

// The fixed message texts of the failures; a conversion error puts the text between
// convert_before and convert_after.
struct FaultText {
    std::string_view invalid_op;
    std::string_view zero_divide;
    std::string_view overflow;
    std::string_view convert_before;
    std::string_view convert_after;
};

inline constexpr FaultText kFaultText{
    .invalid_op = "Invalid floating point operation",
    .zero_divide = "Floating point division by zero",
    .overflow = "Floating point overflow",
    .convert_before = "'",
    .convert_after = "' is not a valid floating point value",
};

// Every failure the core raises. The core never catches one; the window shows the message.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

// The display text is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Arithmetic failures. The core finds them by testing the operands (and an exponential's
// result), never from the processor's exception flags.
class EExternal : public Exception {
public:
    using Exception::Exception;
};

class EMathError : public EExternal {
public:
    using EExternal::EExternal;
};

// 0 / 0; ln or sqrt of a negative number; truncation outside the signed 64-bit range.
class EInvalidOp : public EMathError {
public:
    EInvalidOp();
};

// A non-zero number divided by zero; ln of zero.
class EZeroDivide : public EMathError {
public:
    EZeroDivide();
};

// A register store beyond the double range; an exponential beyond the working range.
class EOverflow : public EMathError {
public:
    EOverflow();
};

// The conversion error for a text, which is put in place verbatim (never through a
// printf-style formatter, so "%s%n" shows as itself).
EConvertError ConversionError(std::string_view text);

}  // namespace calc
