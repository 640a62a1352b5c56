// FormatNumber on any valid 80-bit pattern: the exact digits rounded half up on the
// sixteenth, in the layout, 1 to 23 characters, reading back as the 15-digit rounding;
// never a floating-point trace. Bytes 0-7 are the significand, 8-9 sign and exponent
// (the integer bit is set as the exponent requires), the lowest bit of byte 10 the separator.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/faults.h"
#include "core/number_text.h"
#include "fuzz/fuzz_support.h"
#include "tests/reference/reference_number.h"

using namespace calc;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t bytes[11] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    std::uint64_t significand;
    std::uint16_t top;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&top, bytes + 8, 2);
    constexpr std::uint64_t kIntegerBit = ExtendedBits::kIntegerBit;
    significand = (top & 0x7FFF) == 0 ? significand & ~kIntegerBit : significand | kIntegerBit;
    const Extended value = FromBits(
        ExtendedBits{significand, static_cast<std::uint16_t>(top & 0x7FFF), (top & 0x8000) != 0});
    const char mark = (bytes[10] & 1) != 0 ? '.' : ',';

    const auto before = fuzz::FloatingPointState::Now();
    const std::string text = FormatNumber(value, mark);
    fuzz::ExpectSameState(before, "floating-point state after FormatNumber");

    const std::string detail = reference::BitsHex(value) + " -> " + text;
    if (text.empty() || text.size() > 23) fuzz::Fail("length outside 1..23", detail);
    if (!reference::FollowsFormatLayout(text, mark)) fuzz::Fail("breaks the layout", detail);
    if (text != reference::ExpectedFormat(value, mark)) {
        fuzz::Fail("not the exact digits rounded half up",
                   detail + ", not " + reference::ExpectedFormat(value, mark));
    }
    if (text == "INF" || text == "-INF" || text == "NAN") return 0;

    Extended back = 0;
    try {
        back = ParseNumber(text, mark);
    } catch (...) {
        fuzz::Fail("does not read back", detail);
    }
    const std::optional<Extended> rounded = reference::ExpectedParse(text, mark);
    if (!rounded || !reference::SameBits(back, *rounded)) fuzz::Fail("reads back wrong", detail);
    return 0;
}
