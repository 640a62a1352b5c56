/*
 * Measures one key press in thread CPU time: MedianPressNanoseconds times batches with and without
 * the press and takes the median difference, and OrdinaryText supplies the display text each key
 * is timed on.
 */
#include "bench/core/key_press_time.h"

#include <algorithm>
#include <ctime>
#include <map>

#include "core/calculator.h"
#include "core/display.h"
#include "core/faults.h"

namespace calc::bench {

double ThreadNanoseconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds combined into one nanosecond count.
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

std::string OrdinaryText(const std::string& caption) {
    static const std::map<std::string, std::string> special = {
        {"x!", "20"}, {"10^x", "2"}, {"ln", "2"}, {"lg(x)", "2"}, {",", "12"}};
    const auto found = special.find(caption);
    return found != special.end() ? found->second : "12,5";
}

double MedianPressNanoseconds(const std::string& caption, const std::string& text,
                              const std::vector<std::string>& before) {
    constexpr int kBatch = 200;
    // batch(false) repeats the same construction and setup but skips the press, so subtracting it
    // leaves the press alone; faults are swallowed.
    const auto batch = [&](bool press) {
        const double start = ThreadNanoseconds();
        for (int i = 0; i < kBatch; ++i) {
            TextDisplay display;
            Calculator calculator(display);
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
            } catch (const Exception&) {
            }
        }
        return (ThreadNanoseconds() - start) / kBatch;
    };
    std::vector<double> times;
    for (int i = 0; i < 31; ++i) times.push_back(batch(true) - batch(false));
    // nth_element puts the median of the 31 differences at index 15; a difference can be negative
    // under noise.
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

}  // namespace calc::bench
