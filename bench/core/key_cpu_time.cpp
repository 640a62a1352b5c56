// CPU time of each key press, for a loaded machine where wall-clock medians stretch: the
// Press/* cases of core_bench.cpp in batches of 200 presses, each on a fresh calculator,
// timed with the thread's CPU clock, minus the same batches without the press; the median
// of 31 batches, in nanoseconds, one key a line, then the median and the largest.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "core/calculator.h"
#include "core/faults.h"
#include "core/key_table.h"
#include "core/number_text.h"

namespace {

double ThreadNanoseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// The texts of core_bench.cpp's ordinary cases.
std::string OrdinaryText(const std::string& caption) {
    static const std::map<std::string, std::string> special = {
        {"x!", "20"}, {"10^x", "2"}, {"ln", "2"}, {"lg(x)", "2"}, {",", "12"}};
    const auto found = special.find(caption);
    return found != special.end() ? found->second : "12,5";
}

double MedianPress(const std::string& caption, const std::string& text,
                   const std::vector<std::string>& before) {
    constexpr int kBatch = 200;
    const auto batch = [&](bool press) {
        const double start = ThreadNanoseconds();
        for (int i = 0; i < kBatch; ++i) {
            calc::TextDisplay display;
            calc::Calculator calculator(display);
            calculator.SetDecimalMark(',');
            for (const std::string& key : before) {
                if (key.rfind("type:", 0) == 0) {
                    display.Set(key.substr(5));
                } else {
                    calculator.Press(key);
                }
            }
            display.Set(text);
            if (!press) continue;
            try {
                calculator.Press(caption);
            } catch (const calc::Exception&) {
            }
        }
        return (ThreadNanoseconds() - start) / kBatch;
    };
    std::vector<double> times;
    for (int i = 0; i < 31; ++i) times.push_back(batch(true) - batch(false));
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    std::vector<double> all;
    const auto report = [&all](const std::string& name, double ns) {
        all.push_back(ns);
        std::printf("%s\t%.0f\n", name.c_str(), ns);
    };
    for (const calc::KeyOperation& key : calc::KeyTable()) {
        const std::string caption(key.caption);
        report(caption, MedianPress(caption, OrdinaryText(caption), {}));
    }
    for (const char* operation : {"+", "-", "*", "/", "sqrt(x)(y)", "x^n", "log(x)(y)", "%"}) {
        report(std::string("=after") + operation, MedianPress("=", "3", {"type:12,5", operation}));
    }
    std::sort(all.begin(), all.end());
    std::printf("median\t%.0f\nlargest\t%.0f\n", all[all.size() / 2], all.back());
}
