#pragma once

// The CPU time of one key press on a fresh calculator, for a loaded machine where wall-clock
// medians stretch: batches of 200 presses, timed with the thread's CPU clock, minus the same
// batches without the press; the median of 31 batches, in nanoseconds.

#include <string>
#include <vector>

namespace calc::bench {

double ThreadNanoseconds();

// The display text each key is timed on: one it handles without a fault.
std::string OrdinaryText(const std::string& caption);

// `caption` pressed on a display holding `text`, after `before` (keys, or "type:" texts).
double MedianPressNanoseconds(const std::string& caption, const std::string& text,
                              const std::vector<std::string>& before);

// The two-operand keys that "=" completes, timed with the operands 12,5 and 3.
inline const std::vector<std::string> kEqualsOperations = {"+",          "-",   "*",         "/",
                                                           "sqrt(x)(y)", "x^n", "log(x)(y)", "%"};

}  // namespace calc::bench
