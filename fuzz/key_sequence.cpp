// Any key sequence with any typed or pasted texts, against a string display: only the
// calculator's own failures, flags 0 or 1, the start-up floating-point state after every
// key, and a rejected text changes nothing. The input is read as fuzz/key_commands.h says.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <typeinfo>

#include "core/calculator.h"
#include "core/faults.h"
#include "core/key_table.h"
#include "core/number_text.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/key_commands.h"

using namespace calc;

namespace {

// Anything but exactly 1 counts as not raised, so CheckFlags can reject, for example, 2 or -1.
bool IsRaised(std::int32_t flag) { return flag == 1; }

// Each of the eight pending-operation flags must be 0 or 1 after every key.
void CheckFlags(const CalculatorRegisters& r) {
    for (std::int32_t flag : {r.PendingAdd, r.PendingSubtract, r.PendingMultiply, r.PendingDivide,
                              r.PendingRoot, r.PendingPower, r.PendingLog, r.PendingPercent}) {
        if (flag != 0 && !IsRaised(flag)) fuzz::Fail("a flag neither 0 nor 1");
    }
}

// The static_assert rules out padding, so memcmp compares only the three doubles and eight flags,
// bit for bit: -0 differs from +0, and identical NaN bytes count as equal.
bool SameRegisters(const CalculatorRegisters& a, const CalculatorRegisters& b) {
    static_assert(sizeof(CalculatorRegisters) == 3 * sizeof(double) + 8 * sizeof(std::int32_t));
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// typeid requires the exact type, not a subclass. Three fault types must also carry their fixed
// message. EConvertError accepts any message here, since Press checks it against the rejected
// text.
void CheckFault(const Exception& e, std::string_view caption) {
    const std::type_info& type = typeid(e);
    const std::string& message = e.Message();
    const bool known = (type == typeid(EInvalidOp) && message == kFaultText.invalid_op) ||
                       (type == typeid(EZeroDivide) && message == kFaultText.zero_divide) ||
                       (type == typeid(EOverflow) && message == kFaultText.overflow) ||
                       type == typeid(EConvertError);
    if (!known) fuzz::Fail("an unknown fault", std::string(caption) + ": " + message);
}

// Registers and display text are saved before the key so that a conversion error can be checked
// against them. It must name the text as it was and change nothing. Other calculator faults pass
// if known. Any other exception is a finding. The floating-point state is checked against the
// start state, not the state just before this key.
void Press(Calculator& calculator, const TextDisplay& display, const KeyOperation& key,
           const fuzz::FloatingPointState& start) {
    const CalculatorRegisters registers = calculator.Registers();
    const std::string text = display.Text();
    try {
        (calculator.*key.operation)();
    } catch (const EConvertError& e) {
        CheckFault(e, key.caption);
        if (e.Message() != ConversionError(text).Message()) {
            fuzz::Fail("a conversion error for another text", e.Message());
        }
        if (!SameRegisters(registers, calculator.Registers()) || display.Text() != text) {
            fuzz::Fail("a rejected text changed something", key.caption);
        }
    } catch (const Exception& e) {
        CheckFault(e, key.caption);
    } catch (...) {
        fuzz::Fail("an exception that is no calculator fault", key.caption);
    }
    fuzz::ExpectSameState(start, key.caption);
    CheckFlags(calculator.Registers());
}

// Presses each key with the checks above.
class CheckedPlayer {
public:
    // start_ is taken after display_ and calculator_ are built, as members initialise in
    // declaration order. The state after construction is the baseline every key is held to.
    CheckedPlayer() : calculator_(display_), start_(fuzz::FloatingPointState::Now()) {
        calculator_.SetDecimalMark(',');
    }
    void Press(std::size_t key) { ::Press(calculator_, display_, KeyTable()[key], start_); }
    void Type(const std::string& text) { display_.Set(text); }
    void SetDecimalMark(char mark) { calculator_.SetDecimalMark(mark); }

private:
    TextDisplay display_;
    Calculator calculator_;
    fuzz::FloatingPointState start_;
};

}  // namespace

// A fresh player for each input, so no calculator state or decimal mark carries over from one
// input to the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckedPlayer player;
    fuzz::PlayCommands(data, size, player);
    return 0;
}
