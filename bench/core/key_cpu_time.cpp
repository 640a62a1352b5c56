// CPU time of each key press (bench/core/key_press_time.h): the Press/* cases of
// core_bench.cpp, one key a line, then the median and the largest.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/core/key_press_time.h"
#include "core/key_table.h"

int main() {
    using namespace calc::bench;
    std::vector<double> all;
    const auto report = [&all](const std::string& name, double ns) {
        all.push_back(ns);
        std::printf("%s\t%.0f\n", name.c_str(), ns);
    };
    for (const calc::KeyOperation& key : calc::KeyTable()) {
        const std::string caption(key.caption);
        report(caption, MedianPressNanoseconds(caption, OrdinaryText(caption), {}));
    }
    for (const std::string& operation : kEqualsOperations) {
        report("=after" + operation, MedianPressNanoseconds("=", "3", {"type:12,5", operation}));
    }
    std::sort(all.begin(), all.end());
    std::printf("median\t%.0f\nlargest\t%.0f\n", all[all.size() / 2], all.back());
}
