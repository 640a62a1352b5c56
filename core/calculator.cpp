/*
 * Runs a key by finding its caption in the key table and calling the member operation it names on
 * this calculator.
 */
#include "core/calculator.h"

#include <stdexcept>
#include <string>

#include "core/key_table.h"

namespace calc {

Calculator::Calculator(Display& display) : display_(display), registers_{} {}

void Calculator::Press(std::string_view caption) {
    const KeyOperation* key = FindKey(caption);
    if (key == nullptr)
        throw std::invalid_argument("no key has the caption '" + std::string(caption) + "'");
    (this->*key->operation)();
}

}  // namespace calc
