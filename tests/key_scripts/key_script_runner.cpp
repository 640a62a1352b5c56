// Plays key-script files on the core and prints, after every step, the display, the three
// registers' bits, the flags and the faults: text that must come out byte for byte the same
// on every machine and build.
//
//   calc87_key_script_runner [--expect FILE] SCRIPT...
//
// A script file holds one step per line, as the core tests write a key script: a key
// caption, a run of digits and commas, or "type:<text>". "== <title>" starts a fresh
// calculator, "decimal-mark:<c>" sets the separator the conversions use (each file starts
// with ","), and lines that are empty or start with "#" are skipped. With --expect the
// output is compared with FILE instead of printed; the exit status is 1 on a difference.

#include <bit>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "key_play.h"

namespace {

using calc::Calculator;
using calc::CalculatorRegisters;
using calc::TextDisplay;

std::string Hex(double value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const auto bits = std::bit_cast<std::uint64_t>(value);
    std::string text = "0x";
    for (int shift = 60; shift >= 0; shift -= 4) text += kDigits[(bits >> shift) & 0xF];
    return text;
}

std::string State(const std::string& step, const TextDisplay& display, const CalculatorRegisters& r,
                  const std::string& faults) {
    std::string line = step + " -> \"" + display.Text() + "\" a=" + Hex(r.FirstOperand) +
                       " b=" + Hex(r.SecondOperand) + " r=" + Hex(r.ResultValue) +
                       " flags=" + calc::testing::Flags(r);
    if (!faults.empty()) line += " fault=" + faults;
    return line + '\n';
}

// Plays one script file, appending its output to `out`; false if it cannot be read.
bool PlayFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char mark = ',';
    auto display = std::make_unique<TextDisplay>();
    auto calculator = std::make_unique<Calculator>(*display);
    calculator->SetDecimalMark(mark);
    const std::string name = path.substr(path.find_last_of('/') + 1);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("== ", 0) == 0) {
            display = std::make_unique<TextDisplay>();
            calculator = std::make_unique<Calculator>(*display);
            calculator->SetDecimalMark(mark);
            out += "== " + name + ": " + line.substr(3) + '\n';
        } else if (line.rfind("decimal-mark:", 0) == 0 && line.size() == 14) {
            mark = line[13];
            calculator->SetDecimalMark(mark);
            out += line + '\n';
        } else {
            std::string faults;
            calc::testing::PlayEntry(*calculator, *display, line, faults);
            out += State(line, *display, calculator->Registers(), faults);
        }
    }
    return in.eof();
}

// The first line where the two texts differ, shown from both sides.
void ReportDifference(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected);
    std::istringstream a(actual);
    std::string el;
    std::string al;
    for (int line = 1;; ++line) {
        const bool more_e = static_cast<bool>(std::getline(e, el));
        const bool more_a = static_cast<bool>(std::getline(a, al));
        if (!more_e && !more_a) return;
        if (!more_e || !more_a || el != al) {
            std::cerr << "line " << line << " differs\n  expected: " << (more_e ? el : "(end)")
                      << "\n  actual:   " << (more_a ? al : "(end)") << '\n';
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string expect_path;
    if (args.size() >= 2 && args[0] == "--expect") {
        expect_path = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) {
        std::cerr << "usage: calc87_key_script_runner [--expect FILE] SCRIPT...\n";
        return 2;
    }
    std::string out;
    for (const std::string& path : args) {
        if (!PlayFile(path, out)) {
            std::cerr << "cannot read " << path << '\n';
            return 2;
        }
    }
    if (expect_path.empty()) {
        std::cout << out;
        return std::cout.good() ? 0 : 2;
    }
    std::ifstream in(expect_path, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << expect_path << '\n';
        return 2;
    }
    const std::string expected{std::istreambuf_iterator<char>(in), {}};
    if (expected == out) return 0;
    ReportDifference(expected, out);
    return 1;
}
