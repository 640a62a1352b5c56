#pragma once

#include <string_view>

#include "core/display.h"
#include "core/registers.h"

namespace calc {

// The calculator: its registers and one operation per key. Every key reads the number it
// needs afresh from the display and writes its result back there; failures leave as the
// exceptions of core/faults.h with everything done before the failing step kept.
class Calculator {
public:
    explicit Calculator(Display& display);

    const CalculatorRegisters& Registers() const { return registers_; }

    // The decimal separator the keys read and write numbers with: "." until the window reads
    // the user's.
    char DecimalMark() const { return decimal_mark_; }
    void SetDecimalMark(char mark) { decimal_mark_ = mark; }

    // Runs the key with this caption ("7", "+/-", "sqrt(x)(y)", "Радианы", ... in UTF-8);
    // std::invalid_argument for a caption no key has.
    void Press(std::string_view caption);

    // Entry keys: they edit the text and touch no register.
    void Digit0();
    void Digit1();
    void Digit2();
    void Digit3();
    void Digit4();
    void Digit5();
    void Digit6();
    void Digit7();
    void Digit8();
    void Digit9();
    void Comma();
    void Backspace();
    void Clear();
    void ChangeSign();

    // Two-operand keys and "=".
    void Add();
    void Subtract();
    void Multiply();
    void Divide();
    void Root();
    void Power();
    void Log();
    void Percent();
    void Equals();

    // One-key functions and constants.
    void Cos();
    void Sin();
    void Tg();
    void Ctg();
    void Square();
    void Cube();
    void Sqrt();
    void TenToX();
    void Ln();
    void Lg();
    void Factorial();
    void ToRadians();
    void ToDegrees();
    void Pi();
    void E();

private:
    void AppendDigit(char digit);
    void SetPending(std::int32_t CalculatorRegisters::*flag);
    void Complete(std::int32_t CalculatorRegisters::*flag);
    void ReadSecondOperand();
    template <typename Function>
    void ApplyFunction(Function function);
    template <typename Function>
    void ApplyTrigonometric(Function function);

    Display& display_;
    CalculatorRegisters registers_;
    char decimal_mark_ = '.';
};

}  // namespace calc
