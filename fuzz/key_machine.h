#pragma once

// One calculator behind a face that names no core type, so that two cores built from the
// same sources, one on the processor's 80-bit format and one on the software format (whose
// copy lives in namespace calc_soft), can run side by side in one program.

#include <array>
#include <cstddef>
#include <memory>
#include <string>

namespace calc87_twins {

// Which failure a key raised; kNone for none.
enum class FaultClass { kNone, kConvertError, kInvalidOp, kZeroDivide, kOverflow, kOther };

// Everything a key leaves behind: the display, the registers' bytes (three doubles and eight
// 32-bit flags) and the failure with its message.
struct KeyOutcome {
    std::string display;
    std::array<unsigned char, 56> registers{};
    FaultClass fault = FaultClass::kNone;
    std::string message;

    bool operator==(const KeyOutcome&) const = default;
};

class KeyMachine {
public:
    virtual ~KeyMachine() = default;
    virtual KeyOutcome Press(std::size_t key) = 0;
    virtual void Type(const std::string& text) = 0;
    virtual void SetDecimalMark(char mark) = 0;
};

}  // namespace calc87_twins

// A fresh calculator with the comma as its decimal mark: on the processor's format, and on
// the software one.
namespace calc::fuzz {
std::unique_ptr<calc87_twins::KeyMachine> NewKeyMachine();
}
namespace calc_soft::fuzz {
std::unique_ptr<calc87_twins::KeyMachine> NewKeyMachine();
}
