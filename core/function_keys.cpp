#include <cstdint>

#include "core/calculator.h"
#include "core/number_text.h"
#include "core/working_format.h"

namespace calc {

namespace {

constexpr double kPiDouble = 0x1.921fb54442d18p+1;  // 3.141592653589793
// pi rounded to 64 bits, 0xc.90fdaa22168c235p-2
const Extended kPiExtended =
    FromBits(ExtendedBits{0xC90FDAA22168C235u, ExtendedBits::kBias + 1, false});
constexpr Extended kDegreesPerHalfTurn = 180;

}  // namespace

// Parse, store x into FirstOperand, compute from the stored double, store the result.
template <typename Function>
void Calculator::ApplyFunction(Function function) {
    const FloatingPointScope scope;
    StoreRegister(registers_.FirstOperand, ParseNumber(display_.Read(), decimal_mark_));
    StoreRegister(registers_.ResultValue, function(Extended{registers_.FirstOperand}));
    display_.Set(FormatNumber(registers_.ResultValue, decimal_mark_));
}

// The trigonometric keys leave their result in FirstOperand too.
template <typename Function>
void Calculator::ApplyTrigonometric(Function function) {
    const FloatingPointScope scope;
    StoreRegister(registers_.FirstOperand, ParseNumber(display_.Read(), decimal_mark_));
    StoreRegister(registers_.FirstOperand, function(Extended{registers_.FirstOperand}));
    registers_.ResultValue = registers_.FirstOperand;
    display_.Set(FormatNumber(registers_.ResultValue, decimal_mark_));
}

void Calculator::Cos() {
    ApplyTrigonometric([](Extended x) { return calc::Cos(x); });
}

void Calculator::Sin() {
    ApplyTrigonometric([](Extended x) { return calc::Sin(x); });
}

void Calculator::Tg() {
    ApplyTrigonometric([](Extended x) {
        const SineAndCosine both = SinCos(x);
        return CheckedDivide(both.sine, both.cosine);
    });
}

void Calculator::Ctg() {
    ApplyTrigonometric([](Extended x) {
        const SineAndCosine both = SinCos(x);
        return CheckedDivide(both.cosine, both.sine);
    });
}

void Calculator::Square() {
    ApplyFunction([](Extended x) { return x * x; });
}

void Calculator::Cube() {
    ApplyFunction([](Extended x) { return (x * x) * x; });
}

void Calculator::Sqrt() {
    ApplyFunction([](Extended x) { return calc::Sqrt(x); });
}

void Calculator::TenToX() {
    ApplyFunction([](Extended x) { return Exp(LnTen() * x); });
}

void Calculator::Ln() {
    ApplyFunction([](Extended x) { return calc::Ln(x); });
}

void Calculator::Lg() {
    ApplyFunction([](Extended x) {
        // ln 10 never faults: whichever runs first, ln(x)'s fault is the one.
        return CheckedDivide(calc::Ln(x), LnTen());
    });
}

void Calculator::ToRadians() {
    ApplyFunction([](Extended x) { return (kPiExtended * x) / kDegreesPerHalfTurn; });
}

void Calculator::ToDegrees() {
    ApplyFunction([](Extended x) { return (x * kDegreesPerHalfTurn) / kPiExtended; });
}

// The running product is rounded into ResultValue at every step, as the register it is.
// n is the whole 64-bit truncation: any n above 170 overflows at the factor 171.
void Calculator::Factorial() {
    const FloatingPointScope scope;
    StoreRegister(registers_.FirstOperand, ParseNumber(display_.Read(), decimal_mark_));
    registers_.ResultValue = 1.0;
    const std::int64_t n = TruncateToInt64(Extended{registers_.FirstOperand});
    for (std::int64_t k = 2; k <= n; ++k) {
        StoreRegister(registers_.ResultValue, static_cast<Extended>(k) * registers_.ResultValue);
    }
    display_.Set(FormatNumber(registers_.ResultValue, decimal_mark_));
}

void Calculator::Pi() {
    registers_.FirstOperand = kPiDouble;
    registers_.ResultValue = kPiDouble;
    display_.Set(FormatNumber(registers_.ResultValue, decimal_mark_));
}

void Calculator::E() {
    const FloatingPointScope scope;
    StoreRegister(registers_.FirstOperand, Exp(1));
    registers_.ResultValue = registers_.FirstOperand;
    display_.Set(FormatNumber(registers_.ResultValue, decimal_mark_));
}

}  // namespace calc
