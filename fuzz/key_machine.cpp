// Built once per core: the software core's copy is compiled with its namespace renamed.

#include "fuzz/key_machine.h"

#include <cstring>
#include <exception>

#include "core/calculator.h"
#include "core/display.h"
#include "core/faults.h"
#include "core/key_table.h"

namespace calc::fuzz {
namespace {

using calc87_twins::FaultClass;
using calc87_twins::KeyOutcome;

// Tests the four fault types in turn with dynamic_cast; any other std::exception becomes kOther,
// so the two cores still compare by class and message.
FaultClass ClassOf(const std::exception& e) {
    if (dynamic_cast<const EConvertError*>(&e)) return FaultClass::kConvertError;
    if (dynamic_cast<const EInvalidOp*>(&e)) return FaultClass::kInvalidOp;
    if (dynamic_cast<const EZeroDivide*>(&e)) return FaultClass::kZeroDivide;
    if (dynamic_cast<const EOverflow*>(&e)) return FaultClass::kOverflow;
    return FaultClass::kOther;
}

class CoreKeyMachine final : public calc87_twins::KeyMachine {
public:
    CoreKeyMachine() : calculator_(display_) { calculator_.SetDecimalMark(','); }

    // Runs the key's member function from KeyTable. The display text and register bytes are taken
    // after the call whether it returned or threw, so a fault's leftover state is part of the
    // outcome too.
    KeyOutcome Press(std::size_t key) override {
        KeyOutcome outcome;
        try {
            (calculator_.*KeyTable()[key].operation)();
        } catch (const std::exception& e) {
            outcome.fault = ClassOf(e);
            outcome.message = e.what();
        }
        outcome.display = display_.Text();
        // The size check lets the registers be copied as raw bytes. KeyOutcome's equality then
        // compares bit patterns, so +0 and -0 differ.
        static_assert(sizeof(CalculatorRegisters) == sizeof outcome.registers);
        std::memcpy(outcome.registers.data(), &calculator_.Registers(), sizeof outcome.registers);
        return outcome;
    }
    void Type(const std::string& text) override { display_.Set(text); }
    void SetDecimalMark(char mark) override { calculator_.SetDecimalMark(mark); }

private:
    // Declared before calculator_, so it is built first and can be handed to the Calculator's
    // constructor.
    TextDisplay display_;
    Calculator calculator_;
};

}  // namespace

std::unique_ptr<calc87_twins::KeyMachine> NewKeyMachine() {
    return std::make_unique<CoreKeyMachine>();
}

}  // namespace calc::fuzz
