// Any key sequence with any typed or pasted texts, against a string display: only the
// calculator's own failures, flags 0 or 1, the start-up floating-point state after every
// key, and a rejected text changes nothing.
//
// Input, one command after another:
//   0-37    press that key of the key table
//   38-41   type: the next byte is a length n, the n bytes after it the display's new text
//   42, 43  the locale separator becomes ',' or '.'
//   44-47   type one of the texts below, picked by the next byte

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

using namespace calc;

namespace {

// Texts at the edges of the ranges, which random bytes seldom spell.
constexpr std::string_view kEdgeTexts[] = {
    "1E308",
    "1,79769313486232E308",
    "1E400",
    "1E-400",
    "1E19",
    "-1E19",
    "9223372036854775807",
    "170",
    "171",
    "0",
    "-0",
    "1",
    "-1",
    "4294967301",
    "1E4932",
    "5,56E-309",
    "1E-5",
    "400",
    "-400",
    ",",
    "2147483648",
    "0,5",
    "180",
    "1E154",
    "1E103",
    "308,25",
    "-2",
    "1E-308",
};

bool IsRaised(std::int32_t flag) { return flag == 1; }

void CheckFlags(const CalculatorRegisters& r) {
    for (std::int32_t flag : {r.PendingAdd, r.PendingSubtract, r.PendingMultiply, r.PendingDivide,
                              r.PendingRoot, r.PendingPower, r.PendingLog, r.PendingPercent}) {
        if (flag != 0 && !IsRaised(flag)) fuzz::Fail("a flag neither 0 nor 1");
    }
}

bool SameRegisters(const CalculatorRegisters& a, const CalculatorRegisters& b) {
    static_assert(sizeof(CalculatorRegisters) == 3 * sizeof(double) + 8 * sizeof(std::int32_t));
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckFault(const Exception& e, std::string_view caption) {
    const std::type_info& type = typeid(e);
    const std::string& message = e.Message();
    const bool known = (type == typeid(EInvalidOp) && message == kFaultText.invalid_op) ||
                       (type == typeid(EZeroDivide) && message == kFaultText.zero_divide) ||
                       (type == typeid(EOverflow) && message == kFaultText.overflow) ||
                       type == typeid(EConvertError);
    if (!known) fuzz::Fail("an unknown fault", std::string(caption) + ": " + message);
}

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto keys = KeyTable();
    TextDisplay display;
    Calculator calculator(display);
    calculator.SetDecimalMark(',');
    const auto start = fuzz::FloatingPointState::Now();

    for (std::size_t i = 0; i < size;) {
        const std::uint8_t command = data[i++] % 48;
        if (command < keys.size()) {
            Press(calculator, display, keys[command], start);
        } else if (command < 42) {
            const std::size_t length = i < size ? data[i++] : 0;
            const std::size_t taken = length < size - i ? length : size - i;
            display.Set(std::string(reinterpret_cast<const char*>(data) + i, taken));
            i += taken;
        } else if (command < 44) {
            calculator.SetDecimalMark(command == 42 ? ',' : '.');
        } else {
            const std::size_t pick = i < size ? data[i++] : 0;
            display.Set(std::string(kEdgeTexts[pick % std::size(kEdgeTexts)]));
        }
    }
    return 0;
}
