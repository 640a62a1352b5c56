#pragma once

// How a fuzz input spells a key sequence, one command after another:
//   0-37    press that key of the key table
//   38-41   type: the next byte is a length n, the n bytes after it the display's new text
//   42, 43  the locale separator becomes ',' or '.'
//   44-47   type one of the edge texts below, picked by the next byte

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "core/key_table.h"

namespace calc::fuzz {

// Texts at the edges of the ranges, which random bytes seldom spell.
inline constexpr std::string_view kEdgeTexts[] = {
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

// Reads the commands in order and hands each to `player`: Press(key index), Type(text) and
// SetDecimalMark(mark).
template <typename Player>
void PlayCommands(const std::uint8_t* data, std::size_t size, Player& player) {
    for (std::size_t i = 0; i < size;) {
        const std::uint8_t command = data[i++] % 48;
        if (command < kKeyCount) {
            player.Press(command);
        } else if (command < 42) {
            const std::size_t length = i < size ? data[i++] : 0;
            const std::size_t taken = length < size - i ? length : size - i;
            player.Type(std::string(reinterpret_cast<const char*>(data) + i, taken));
            i += taken;
        } else if (command < 44) {
            player.SetDecimalMark(command == 42 ? ',' : '.');
        } else {
            const std::size_t pick = i < size ? data[i++] : 0;
            player.Type(std::string(kEdgeTexts[pick % std::size(kEdgeTexts)]));
        }
    }
}

}  // namespace calc::fuzz
