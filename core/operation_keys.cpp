/*
 * Implements the operation keys. Each two-operand key parses the display into the first operand,
 * raises its pending flag and clears the display. Equals parses the display as the second operand,
 * then completes pending operations in a fixed order. Each completion stores ResultValue, shows it
 * formatted, zeroes both operands and lowers its flag.
 */
#include "core/calculator.h"
#include "core/number_text.h"
#include "core/working_format.h"

namespace calc {

void Calculator::SetPending(std::int32_t CalculatorRegisters::*flag) {
    const FloatingPointScope scope;
    // Parsing runs first, so rejected text throws before the flag or the display changes.
    StoreRegister(registers_.FirstOperand, ParseNumber(display_.Read(), decimal_mark_));
    registers_.*flag = 1;
    display_.Set(std::string());
}

void Calculator::Add() { SetPending(&CalculatorRegisters::PendingAdd); }
void Calculator::Subtract() { SetPending(&CalculatorRegisters::PendingSubtract); }
void Calculator::Multiply() { SetPending(&CalculatorRegisters::PendingMultiply); }
void Calculator::Divide() { SetPending(&CalculatorRegisters::PendingDivide); }
void Calculator::Root() { SetPending(&CalculatorRegisters::PendingRoot); }
void Calculator::Power() { SetPending(&CalculatorRegisters::PendingPower); }
void Calculator::Log() { SetPending(&CalculatorRegisters::PendingLog); }
void Calculator::Percent() { SetPending(&CalculatorRegisters::PendingPercent); }

void Calculator::ReadSecondOperand() {
    StoreRegister(registers_.SecondOperand, ParseNumber(display_.Read(), decimal_mark_));
}

void Calculator::Complete(std::int32_t CalculatorRegisters::*flag) {
    // The display keeps only fifteen digits, so a later ReadSecondOperand reads that rounded text
    // rather than ResultValue.
    display_.Set(FormatNumber(registers_.ResultValue, decimal_mark_));
    registers_.FirstOperand = 0.0;
    registers_.SecondOperand = 0.0;
    registers_.*flag = 0;
}

// Completes every pending operation in a fixed order. Each completion zeroes both
// operands, so a later one in the same press works on zeros and the number shown.
void Calculator::Equals() {
    const FloatingPointScope scope;
    CalculatorRegisters& r = registers_;
    // The lambdas re-read the registers at each use, since Complete and ReadSecondOperand rewrite
    // them between steps.
    const auto a = [&r] { return Extended{r.FirstOperand}; };
    const auto b = [&r] { return Extended{r.SecondOperand}; };

    ReadSecondOperand();
    if (r.PendingAdd > 0) {
        StoreRegister(r.ResultValue, a() + b());
        Complete(&CalculatorRegisters::PendingAdd);
    }
    if (r.PendingSubtract > 0) {
        StoreRegister(r.ResultValue, a() - b());
        Complete(&CalculatorRegisters::PendingSubtract);
    }
    if (r.PendingMultiply > 0) {
        StoreRegister(r.ResultValue, a() * b());
        Complete(&CalculatorRegisters::PendingMultiply);
    }
    if (r.PendingDivide > 0) {
        StoreRegister(r.ResultValue, CheckedDivide(a(), b()));
        Complete(&CalculatorRegisters::PendingDivide);
    }
    if (r.PendingRoot > 0) {
        // The b-th root of |a|: a = 8, b = 3 gives exp(2.079 / 3) = 2.
        StoreRegister(r.ResultValue, Exp(CheckedDivide(calc::Ln(Abs(a())), b())));
        Complete(&CalculatorRegisters::PendingRoot);
    }
    // The display now holds any earlier result, which becomes the second operand.
    ReadSecondOperand();
    if (r.PendingPower > 0) {
        StoreRegister(r.ResultValue, Exp(calc::Ln(a()) * b()));
        Complete(&CalculatorRegisters::PendingPower);
    }
    ReadSecondOperand();
    if (r.PendingLog > 0) {
        // Named so ln(a)'s fault wins over ln(b)'s: argument order is unspecified.
        const Extended ln_a = calc::Ln(a());
        // The logarithm of a in base b: a = 8, b = 2 gives 2.079 / 0.693 = 3.
        StoreRegister(r.ResultValue, CheckedDivide(ln_a, calc::Ln(b())));
        Complete(&CalculatorRegisters::PendingLog);
    }
    ReadSecondOperand();
    if (r.PendingPercent > 0) {
        // a = 200, b = 5 gives 200 x 0.05 = 10.
        StoreRegister(r.SecondOperand, b() / 100);
        StoreRegister(r.ResultValue, a() * b());
        Complete(&CalculatorRegisters::PendingPercent);
    }
}

}  // namespace calc
