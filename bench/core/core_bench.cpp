// The number conversions beside glibc's, every key's cost on ordinary texts, and every key
// on a 10 MB display text with the heap it takes. Ends with a table of the ratios.

#include <benchmark/benchmark.h>
#include <locale.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "bench/core/conversion_corpora.h"
#include "core/calculator.h"
#include "core/display.h"
#include "core/faults.h"
#include "core/key_table.h"
#include "core/number_text.h"

// Heap accounting: bytes in use and the peak since the last reset.
namespace {
// Usable bytes of the blocks currently allocated through the replaced operator new.
std::size_t g_in_use = 0;
// Highest g_in_use since the last reset; PressTimed resets it to g_in_use just before each press.
std::size_t g_peak = 0;
// Count of operator new calls, never reset; callers take differences.
std::size_t g_allocations = 0;
}  // namespace

// Counts the block's usable size rather than `size`, so operator delete, which can only query the
// block, subtracts exactly what was added and g_in_use returns to its start after balanced use.
__attribute__((noinline)) void* operator new(std::size_t size) {
    void* block = std::malloc(size);
    if (block == nullptr) throw std::bad_alloc();
    g_in_use += malloc_usable_size(block);
    ++g_allocations;
    if (g_in_use > g_peak) g_peak = g_in_use;
    return block;
}
// Null does nothing; otherwise the block's usable size leaves g_in_use before the block is freed.
__attribute__((noinline)) void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    g_in_use -= malloc_usable_size(p);
    std::free(p);
}
// Sized delete forwards here so blocks freed by either form are accounted the same way.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using calc::bench::Corpora;
using calc::bench::Corpus;

// One "C" locale, made on first use and kept for the process, so strtold_l reads '.' as the
// decimal point whatever the environment's locale.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Feeds the items one per benchmark iteration, wrapping to the first after the last, so a run of
// any length cycles the whole corpus; items must not be empty. One item is counted per iteration
// for the items-per-second rate.
template <typename Item, typename Function>
void Cycle(benchmark::State& state, const std::vector<Item>& items, Function function) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(function(items[i]));
        if (++i == items.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void RegisterConversions() {
    // Corpora() returns a temporary, so each lambda captures its own copy of the texts or values
    // rather than referring into it.
    for (const Corpus& c : Corpora()) {
        const auto texts = c.texts;
        benchmark::RegisterBenchmark(("ParseNumber/" + c.name).c_str(),
                                     [texts](benchmark::State& s) {
                                         Cycle(s, texts, [](const std::string& t) {
                                             // Texts ParseNumber rejects with EConvertError still
                                             // count as an iteration and yield 0, so corpora
                                             // holding invalid texts can be timed.
                                             try {
                                                 return calc::ParseNumber(t, '.');
                                             } catch (const calc::EConvertError&) {
                                                 return 0.0L;
                                             }
                                         });
                                     });
        benchmark::RegisterBenchmark(("strtold_l/" + c.name).c_str(), [texts](benchmark::State& s) {
            Cycle(s, texts,
                  [](const std::string& t) { return strtold_l(t.c_str(), nullptr, CLocale()); });
        });
        // Text-only corpora (long, halfway) get parse benchmarks only.
        if (c.values.empty()) continue;
        const auto values = c.values;
        benchmark::RegisterBenchmark(
            ("FormatNumber/" + c.name).c_str(), [values](benchmark::State& s) {
                Cycle(s, values, [](long double v) { return calc::FormatNumber(v, '.'); });
            });
        benchmark::RegisterBenchmark(
            ("snprintf_14Le/" + c.name).c_str(), [values](benchmark::State& s) {
                // "%.14Le" prints 15 significant digits into a 32-byte buffer; the returned length
                // is what is kept alive.
                Cycle(s, values, [](long double v) {
                    char buffer[32];
                    return std::snprintf(buffer, sizeof buffer, "%.14Le", v);
                });
            });
    }
}

// A key pressed on a display holding `text`, after `before` (keys, or "type:" texts).
struct KeyCase {
    // The key's caption as passed to Calculator::Press.
    std::string caption;
    std::string text;
    // Replayed in order before the press: entries starting with "type:" set the display to the
    // rest, the others are pressed.
    std::vector<std::string> before;
};

void PlayKeys(calc::Calculator& calculator, calc::TextDisplay& display,
              const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        if (key.rfind("type:", 0) == 0) {
            // substr(5) drops the five characters of "type:", so "type:12,5" shows 12,5.
            display.Set(key.substr(5));
        } else {
            calculator.Press(key);
        }
    }
}

// Times one press per iteration with manual time: display, calculator, decimal mark ',' and the
// `before` keys are set up fresh each time outside the clock, so only Press is measured and every
// press starts from the same state. Allocations and peak heap are taken across the press alone; a
// thrown calc::Exception fails the case unless `may_fail`.
void PressTimed(benchmark::State& state, const KeyCase& key, bool may_fail) {
    std::size_t allocations = 0;
    std::size_t extra_peak = 0;
    for (auto _ : state) {
        calc::TextDisplay display;
        calc::Calculator calculator(display);
        calculator.SetDecimalMark(',');
        PlayKeys(calculator, display, key.before);
        display.Set(key.text);
        const std::size_t allocations_before = g_allocations;
        const std::size_t in_use_before = g_in_use;
        // Resets the peak to current use so g_peak - in_use_before is what the press added: 1000
        // bytes in use and a peak of 5000 during the press give 4000.
        g_peak = g_in_use;
        const auto start = std::chrono::steady_clock::now();
        try {
            calculator.Press(key.caption);
        } catch (const calc::Exception&) {
            if (!may_fail) state.SkipWithError("the key failed");
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        allocations += g_allocations - allocations_before;
        // The largest extra over all iterations, not an average.
        extra_peak = std::max(extra_peak, g_peak - in_use_before);
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["extra_heap"] = static_cast<double>(extra_peak);
    // Extra heap per text character for the 10 MB texts: one extra block the size of the
    // 10,000,000-character text gives about 1.0.
    if (key.text.size() > 1000) {
        state.counters["extra_per_text"] = static_cast<double>(extra_peak) / key.text.size();
    }
}

// Texts each key handles without a fault.
std::string OrdinaryText(const std::string& caption) {
    // Keys not listed get "12,5", written with the ',' mark PressTimed sets.
    static const std::map<std::string, std::string> special = {
        {"x!", "20"}, {"10^x", "2"}, {"ln", "2"}, {"lg(x)", "2"}, {",", "12"}};
    const auto found = special.find(caption);
    return found != special.end() ? found->second : "12,5";
}

// Builds a 10,000,000-character display text: "number" is "0," followed by digits, "digits" a bare
// digit run, "junk" a repeated run of markup and percent directives. The pattern is appended until
// the size is reached and the overshoot cut off: for "number", 2 + 10 × 1,000,000 = 10,000,002
// characters are cut back by 2, which the reserve of kSize + 2 covers.
std::string BigText(const std::string& kind) {
    constexpr std::size_t kSize = 10 * 1000 * 1000;
    std::string text;
    text.reserve(kSize + 2);
    if (kind == "number") text = "0,";
    const std::string pattern = kind == "junk" ? "<b>x</b>%s%n " : "1234567890";
    while (text.size() < kSize) text += pattern;
    text.resize(kSize);
    return text;
}

void RegisterKeys() {
    // One ordinary-text case per key in the table; a fault fails the case.
    for (const calc::KeyOperation& key : calc::KeyTable()) {
        const std::string caption(key.caption);
        const KeyCase ordinary{caption, OrdinaryText(caption), {}};
        benchmark::RegisterBenchmark(("Press/" + caption).c_str(), [ordinary](benchmark::State& s) {
            PressTimed(s, ordinary, false);
        })->UseManualTime();
    }
    // "=" completing each operation, with the operands 12,5 and 3.
    for (const char* operation : {"+", "-", "*", "/", "sqrt(x)(y)", "x^n", "log(x)(y)", "%"}) {
        // Types 12,5, presses the operation, then shows 3 so "=" applies the operation to 12,5 and
        // 3.
        const KeyCase equals{"=", "3", {"type:12,5", operation}};
        benchmark::RegisterBenchmark(
            (std::string("Press/=after") + operation).c_str(),
            [equals](benchmark::State& s) { PressTimed(s, equals, false); })
            ->UseManualTime();
    }
    // Every key on each of the three 10 MB texts, three iterations each, reported in milliseconds;
    // faults do not fail these cases.
    for (const char* kind : {"number", "digits", "junk"}) {
        for (const calc::KeyOperation& key : calc::KeyTable()) {
            const KeyCase big{std::string(key.caption), BigText(kind), {}};
            benchmark::RegisterBenchmark(
                ("Press10MB/" + std::string(kind) + "/" + big.caption).c_str(),
                [big](benchmark::State& s) { PressTimed(s, big, true); })
                ->UseManualTime()
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

// Prints the usual table, then each conversion's time against glibc's: the lowest CPU time per
// iteration over the repetitions, the one least disturbed by other load; the aggregate rows
// (mean, median, deviation) of --benchmark_repetitions are left out.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // OO_Tabular prints the user counters (allocs, extra_heap) as columns.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    // Passes the runs to the console table, then keeps for each run name the lowest CPU time in
    // nanoseconds; failed runs and aggregate rows are skipped.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            // GetAdjustedCPUTime is in the run's time unit and the multiplier is that unit per
            // second, so 12.5 µs becomes 12.5 × 1e9 / 1e6 = 12,500 ns.
            const double ns =
                run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // The first repetition inserts; a later one replaces it only when lower.
            const auto [entry, added] = times_.try_emplace(run.run_name.str(), ns);
            if (!added && ns < entry->second) entry->second = ns;
        }
    }
    // Runs after every benchmark has been reported, so times_ is complete.
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %12s %12s %8s\n", "conversion/corpus", "calc87 ns", "glibc ns",
                    "speed-up");
        std::printf("(CPU time per call, the lowest of the repetitions)\n");
        Compare("ParseNumber/", "strtold_l/");
        Compare("FormatNumber/", "snprintf_14Le/");
    }

private:
    // Pairs each `ours` run with the `theirs` run of the same corpus suffix, such as
    // "ParseNumber/doubles" with "strtold_l/doubles"; rows without a counterpart are skipped.
    // Speed-up is theirs over ours: 40 ns against 100 ns prints 2.50x.
    void Compare(const std::string& ours, const std::string& theirs) {
        for (const auto& [name, time] : times_) {
            if (name.rfind(ours, 0) != 0) continue;
            const std::string corpus = name.substr(ours.size());
            const auto other = times_.find(theirs + corpus);
            if (other == times_.end()) continue;
            std::printf("%-28s %12.1f %12.1f %7.2fx\n", name.c_str(), time, other->second,
                        other->second / time);
        }
    }
    // Ordered by name, so the comparison rows print in alphabetical corpus order.
    std::map<std::string, double> times_;
};

}  // namespace

// Registration comes first so the filter flags read by Initialize and applied by
// RunSpecifiedBenchmarks see every case.
int main(int argc, char** argv) {
    RegisterConversions();
    RegisterKeys();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
