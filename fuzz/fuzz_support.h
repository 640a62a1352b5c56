#pragma once

// What every fuzz target checks besides its own properties: the x87 and SSE modes and
// flags a call leaves behind, and a loud stop that libFuzzer records as a finding.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace calc::fuzz {

struct FloatingPointState {
    std::uint16_t control;
    std::uint16_t status;  // exception flags and the register stack top
    std::uint32_t mxcsr;

    static FloatingPointState Now() {
        FloatingPointState state{};
        __asm__ volatile("fnstcw %0" : "=m"(state.control));
        __asm__ volatile("fnstsw %0" : "=m"(state.status));
        __asm__ volatile("stmxcsr %0" : "=m"(state.mxcsr));
        state.status &= 0x387F;  // TOP, stack fault, error summary and the six flags
        return state;
    }
    bool operator==(const FloatingPointState&) const = default;
};

[[noreturn]] inline void Fail(std::string_view what, std::string_view detail = {}) {
    std::fprintf(stderr, "FINDING: %.*s: %.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size() > 300 ? 300 : detail.size()), detail.data());
    std::abort();
}

inline void ExpectSameState(const FloatingPointState& before, std::string_view where) {
    const FloatingPointState after = FloatingPointState::Now();
    if (after == before) return;
    char detail[160];
    std::snprintf(detail, sizeof detail,
                  "control %04x -> %04x, status %04x -> %04x, mxcsr %08x -> %08x", before.control,
                  after.control, before.status, after.status, before.mxcsr, after.mxcsr);
    Fail(where, detail);
}

}  // namespace calc::fuzz
