// ParseNumber on any bytes: a number equal to the correctly rounded reading, or
// EConvertError with the exact message; nothing else, and no floating-point trace.
// The first byte picks the separator (its lowest bit: ',' or '.'), the rest is the text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>

#include "core/faults.h"
#include "core/number_text.h"
#include "fuzz/fuzz_support.h"
#include "tests/reference/reference_number.h"

using namespace calc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char mark = (data[0] & 1) != 0 ? '.' : ',';
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::optional<Extended> expected = reference::ExpectedParse(text, mark);

    const auto before = fuzz::FloatingPointState::Now();
    Extended value = 0;
    try {
        value = ParseNumber(text, mark);
    } catch (const EConvertError& e) {
        fuzz::ExpectSameState(before, "floating-point state after a rejected text");
        if (typeid(e) != typeid(EConvertError)) fuzz::Fail("not exactly EConvertError", text);
        if (e.Message() != reference::ConversionMessage(text))
            fuzz::Fail("wrong message", e.Message());
        if (expected) fuzz::Fail("rejected a number", text);
        return 0;
    } catch (...) {
        fuzz::Fail("an exception other than EConvertError", text);
    }
    fuzz::ExpectSameState(before, "floating-point state after a number");
    if (!expected) fuzz::Fail("accepted a text that is no number", text);
    if (!reference::SameBits(value, *expected)) {
        fuzz::Fail("not correctly rounded", text + " -> " + reference::BitsHex(value) + ", not " +
                                                reference::BitsHex(*expected));
    }

    const std::string shown = FormatNumber(value, mark);
    try {
        ParseNumber(shown, mark);
    } catch (...) {
        fuzz::Fail("the shown text does not read back", shown);
    }
    return 0;
}
