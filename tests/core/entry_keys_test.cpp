/*
 * Checks the calculator's entry keys and its key table. A key script of captions, digit runs and
 * typed text is played on a Calculator bound to a TextDisplay, and the display text, the fault
 * raised and sometimes the registers are compared with the case. Backspace is checked on UTF-8
 * text set before the calculator starts. The key table is checked so that each caption is unique,
 * finds its own row and runs an operation no other row runs.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "key_script.h"

namespace calc::testing {
namespace {

// A fresh calculator shows no text and holds zeros with no pending flag.
TEST(EntryKeys, StartsEmptyAndZero) {
    TextDisplay display;
    Calculator calculator(display);
    EXPECT_EQ(display.Text(), "");
    EXPECT_TRUE(Matches(calculator.Registers(), {0.0, 0.0, 0.0, kNoFlags}));
}

TEST(EntryKeys, EditTheTextOnly) {
    // After "=" a digit appends to the result shown ("5" then "3" gives "53"), and "+/-" then
    // negates that text. A text that does not parse leaves the display as typed and raises
    // EConvertError.
    const KeyCase cases[] = {
        {{"0", "7"}, "07"},
        {{"1", ",", "5", ","}, "1,5,"},
        {{"1", ",", ","}, "1"},
        {{","}, ","},
        {{"<="}, ""},
        {{"type:-", "<="}, ""},
        {{"type:1E5", "<="}, "1E"},
        {{"type:abc", "7"}, "abc7"},
        {{"type:12", "C"}, "", "", ExpectedRegisters{0.0, 0.0, 0.0, kNoFlags}},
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
TEST(EntryKeys, BackspaceRemovesWholeUtf8Characters) {
    const std::pair<std::string, std::string> cases[] = {
        {"1Я", "1"},                 // two bytes
        {"5€", "5"},                 // three bytes
        {"x\xF0\x9F\x98\x80", "x"},  // four bytes
        {"ab\x80", "ab"},            // a stray continuation byte goes alone
        {"\xD0", ""},                // a lone lead byte
    };
    for (const auto& [before, after] : cases) {
        // The display starts with the text already in it, so Backspace works on those bytes, not
        // on keys pressed.
        TextDisplay display(before);
        Calculator calculator(display);
        calculator.Backspace();
        EXPECT_EQ(display.Text(), after) << before;
    }
}

TEST(EntryKeys, UnknownCaptionIsRejected) {
    TextDisplay display;
    Calculator calculator(display);
    // Unknown or empty captions throw std::invalid_argument rather than a calculator fault.
    EXPECT_THROW(calculator.Press("sqrt"), std::invalid_argument);
    EXPECT_THROW(calculator.Press(""), std::invalid_argument);
}

// Each caption names one key, and each key runs an operation of its own, which its caption
// finds both ways.
TEST(KeyTable, HoldsEachKeyOnceWithItsOwnOperation) {
    std::set<std::string_view> captions;
    std::vector<const KeyOperation*> rows;
    for (const KeyOperation& key : KeyTable()) {
        EXPECT_FALSE(key.caption.empty());
        EXPECT_TRUE(captions.insert(key.caption).second) << "caption twice: " << key.caption;
        EXPECT_EQ(FindKey(key.caption), &key) << key.caption;
        EXPECT_EQ(CaptionOf(key.operation), key.caption);
        // Each row is compared with every earlier one, so two keys sharing an operation are
        // reported once, by the later caption.
        for (const KeyOperation* earlier : rows) {
            EXPECT_NE(earlier->operation, key.operation)
                << earlier->caption << " and " << key.caption << " run the same operation";
        }
        rows.push_back(&key);
    }
    // The set drops duplicates, so this holds only when the table has exactly kKeyCount distinct
    // captions.
    EXPECT_EQ(captions.size(), kKeyCount);
    EXPECT_EQ(CaptionOf(nullptr), "");
}

}  // namespace
}  // namespace calc::testing
