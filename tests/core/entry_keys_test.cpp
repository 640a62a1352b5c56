#include <gtest/gtest.h>

#include <stdexcept>

#include "key_script.h"

namespace calc::testing {
namespace {

using EntryKeys = CommaLocale;

TEST_F(EntryKeys, StartsEmptyAndZero) {
    TextDisplay display;
    Calculator calculator(display);
    EXPECT_EQ(display.Text(), "");
    EXPECT_TRUE(Matches(calculator.Registers(), {0.0, 0.0, 0.0, "00000000"}));
}

TEST_F(EntryKeys, EditTheTextOnly) {
    const KeyCase cases[] = {
        {{"0", "7"}, "07"},
        {{"1", ",", "5", ","}, "1,5,"},
        {{"1", ",", ","}, "1"},
        {{","}, ","},
        {{"<="}, ""},
        {{"type:-", "<="}, ""},
        {{"type:1E5", "<="}, "1E"},
        {{"type:abc", "7"}, "abc7"},
        {{"type:12", "C"}, "", "", ExpectedRegisters{0.0, 0.0, 0.0, "00000000"}},
        {{"2", "+", "4", "C", "3", "="}, "5"},
        {{"+/-"}, "", "EConvertError"},
        {{"5", "+/-"}, "-5"},
        {{"5", "+/-", "+/-"}, "5"},
        {{"0", "+/-"}, "0"},
        {{",", "+/-"}, "0"},
        {{"007", "+/-"}, "-7"},
        {{"type:-2,50", "+/-"}, "2,5"},
        {{"type:1E400", "+/-"}, "-1E400"},
        {{"type:123456789012345678", "+/-"}, "-1,23456789012346E17"},
        {{"type:12a", "+/-"}, "12a", "EConvertError"},
        {{"2", "+", "3", "=", "3"}, "53"},
        {{"2", "+", "3", "=", "3", "+/-"}, "-53"},
    };
    for (const KeyCase& c : cases) ExpectCase(c);
}

// The window hands the text over as UTF-8: backspace takes a whole character.
TEST_F(EntryKeys, BackspaceRemovesWholeUtf8Characters) {
    const std::pair<std::string, std::string> cases[] = {
        {"1Я", "1"},                 // two bytes
        {"5€", "5"},                 // three bytes
        {"x\xF0\x9F\x98\x80", "x"},  // four bytes
        {"ab\x80", "ab"},            // a stray continuation byte goes alone
        {"\xD0", ""},                // a lone lead byte
    };
    for (const auto& [before, after] : cases) {
        TextDisplay display(before);
        Calculator calculator(display);
        calculator.Backspace();
        EXPECT_EQ(display.Text(), after) << before;
    }
}

TEST_F(EntryKeys, UnknownCaptionIsRejected) {
    TextDisplay display;
    Calculator calculator(display);
    EXPECT_THROW(calculator.Press("sqrt"), std::invalid_argument);
    EXPECT_THROW(calculator.Press(""), std::invalid_argument);
    EXPECT_EQ(KeyTable().size(), 38u);
}

}  // namespace
}  // namespace calc::testing
