// The same key sequence on the processor's 80-bit format and on the software one: after
// every key both must show the same text, hold the same register bits and raise the same
// failure with the same message. The input is read as fuzz/key_commands.h says.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/key_table.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/key_commands.h"
#include "fuzz/key_machine.h"

namespace {

using calc87_twins::KeyMachine;
using calc87_twins::KeyOutcome;

std::string Describe(const KeyOutcome& outcome) {
    std::string text = "display \"" + outcome.display + "\" registers ";
    for (unsigned char byte : outcome.registers) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        text += hex;
    }
    text += " fault " + std::to_string(static_cast<int>(outcome.fault)) + " " + outcome.message;
    return text;
}

class TwinPlayer {
public:
    void Press(std::size_t key) {
        const KeyOutcome x87 = x87_->Press(key);
        const KeyOutcome soft = soft_->Press(key);
        if (x87 == soft) return;
        std::fprintf(stderr, "after key \"%.*s\"\n  x87:      %s\n  software: %s\n",
                     static_cast<int>(calc::KeyTable()[key].caption.size()),
                     calc::KeyTable()[key].caption.data(), Describe(x87).c_str(),
                     Describe(soft).c_str());
        calc::fuzz::Fail("the two formats differ");
    }
    void Type(const std::string& text) {
        x87_->Type(text);
        soft_->Type(text);
    }
    void SetDecimalMark(char mark) {
        x87_->SetDecimalMark(mark);
        soft_->SetDecimalMark(mark);
    }

private:
    std::unique_ptr<KeyMachine> x87_ = calc::fuzz::NewKeyMachine();
    std::unique_ptr<KeyMachine> soft_ = calc_soft::fuzz::NewKeyMachine();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TwinPlayer player;
    calc::fuzz::PlayCommands(data, size, player);
    return 0;
}
