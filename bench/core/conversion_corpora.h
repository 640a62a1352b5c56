#pragma once

// The conversion benchmarks' corpora: the worked examples, random doubles and 80-bit
// values with the texts that name them, long digit runs, and texts at or a hair from the
// midpoints between 80-bit values.

#include <string>
#include <vector>

namespace calc::bench {

struct Corpus {
    std::string name;
    std::vector<long double> values;  // empty where the corpus is texts only
    std::vector<std::string> texts;
};

std::vector<Corpus> Corpora();

}  // namespace calc::bench
