// The e^x and ln steps alone, on 1024 random arguments a case: the fixed-point path
// (core/extended/fast_exp_log.h), the working format's step (fixed point, else MPFR), MPFR
// at precision 64 as the step used it before, and glibc's expl and logl, which misround.
//   build/bench/bench/calc87_bench_exp_log --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/extended/fast_exp_log.h"
#include "core/extended/mpfr_extended.h"
#include "core/extended/x87_extended.h"
#include "core/working_format.h"

namespace {

using calc::ExtendedBits;

// e^x: both signs, |x| from 2^-8 to 2^9; ln: x from 2^-32 to 2^32.
std::vector<ExtendedBits> Arguments(bool exp) {
    std::mt19937_64 random(exp ? 1 : 2);
    std::vector<ExtendedBits> arguments;
    for (int i = 0; i < 1024; ++i) {
        const int binade =
            exp ? static_cast<int>(random() % 18) - 8 : static_cast<int>(random() % 64) - 32;
        arguments.push_back({random() | ExtendedBits::kIntegerBit,
                             static_cast<std::uint16_t>(ExtendedBits::kBias + binade),
                             exp && (random() & 1) != 0});
    }
    return arguments;
}

template <typename Step>
void Run(benchmark::State& state, bool exp, Step step) {
    const std::vector<ExtendedBits> arguments = Arguments(exp);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(step(arguments[i]));
        i = (i + 1) % arguments.size();
    }
}

void FixedPointExp(benchmark::State& state) { Run(state, true, calc::FastExp); }
void FixedPointLn(benchmark::State& state) { Run(state, false, calc::FastLn); }
void StepExp(benchmark::State& state) {
    Run(state, true, [](const ExtendedBits& x) { return calc::Exp(calc::FromBits(x)); });
}
void StepLn(benchmark::State& state) {
    Run(state, false, [](const ExtendedBits& x) { return calc::Ln(calc::FromBits(x)); });
}
void MpfrExp(benchmark::State& state) {
    Run(state, true, [](const ExtendedBits& x) { return calc::RoundedToExtended(mpfr_exp, x); });
}
void MpfrLn(benchmark::State& state) {
    Run(state, false, [](const ExtendedBits& x) { return calc::RoundedToExtended(mpfr_log, x); });
}
void GlibcExpl(benchmark::State& state) {
    Run(state, true, [](const ExtendedBits& x) { return std::exp(calc::X87FromBits(x)); });
}
void GlibcLogl(benchmark::State& state) {
    Run(state, false, [](const ExtendedBits& x) { return std::log(calc::X87FromBits(x)); });
}

BENCHMARK(FixedPointExp);
BENCHMARK(StepExp);
BENCHMARK(MpfrExp);
BENCHMARK(GlibcExpl);
BENCHMARK(FixedPointLn);
BENCHMARK(StepLn);
BENCHMARK(MpfrLn);
BENCHMARK(GlibcLogl);

}  // namespace

BENCHMARK_MAIN();
