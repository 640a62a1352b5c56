#include <string>

#include "core/calculator.h"
#include "core/number_text.h"
#include "core/working_format.h"

namespace calc {

namespace {

// The display text is UTF-8: the last character may be several bytes long.
std::size_t LastCharacterStart(const std::string& text) {
    std::size_t start = text.size() - 1;
    const std::size_t floor = text.size() >= 4 ? text.size() - 4 : 0;
    while (start > floor && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const auto lead = static_cast<unsigned char>(text[start]);
    const std::size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A broken sequence loses one byte at a time.
    return text.size() - start == expected ? start : text.size() - 1;
}

// The text with one character appended: in place where it was read with room to spare, else in
// a string reserved to the byte, since growing the text itself would double its capacity, and a
// key on a huge text must not.
std::string WithAppended(std::string text, char c) {
    if (text.size() < text.capacity()) {
        text += c;
        return text;
    }
    std::string next;
    next.reserve(text.size() + 1);
    next = text;
    std::string().swap(text);  // freed before the display takes its copy
    next += c;
    return next;
}

}  // namespace

void Calculator::AppendDigit(char digit) { display_.Set(WithAppended(display_.Read(), digit)); }

void Calculator::Digit0() { AppendDigit('0'); }
void Calculator::Digit1() { AppendDigit('1'); }
void Calculator::Digit2() { AppendDigit('2'); }
void Calculator::Digit3() { AppendDigit('3'); }
void Calculator::Digit4() { AppendDigit('4'); }
void Calculator::Digit5() { AppendDigit('5'); }
void Calculator::Digit6() { AppendDigit('6'); }
void Calculator::Digit7() { AppendDigit('7'); }
void Calculator::Digit8() { AppendDigit('8'); }
void Calculator::Digit9() { AppendDigit('9'); }

// The key always writes a comma, whatever separator the locale gives the conversions.
void Calculator::Comma() {
    std::string text = display_.Read();
    if (!text.empty() && text.back() == ',') {
        text.pop_back();
        display_.Set(text);
    } else {
        display_.Set(WithAppended(std::move(text), ','));
    }
}

void Calculator::Backspace() {
    std::string text = display_.Read();
    if (!text.empty()) text.erase(LastCharacterStart(text));
    display_.Set(text);
}

void Calculator::Clear() { display_.Clear(); }

void Calculator::ChangeSign() {
    const FloatingPointScope scope;
    const Extended value = ParseNumber(display_.Read(), decimal_mark_);
    display_.Set(FormatNumber(value * Extended{-1}, decimal_mark_));
}

}  // namespace calc
