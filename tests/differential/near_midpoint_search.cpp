// Writes near_midpoint_arguments.h: for each key built on ln, e^x, sin or cos, random double
// arguments whose last step's exact result (exact_reference.h) lies within a quarter of an
// 80-bit step of the halfway point between two doubles. About 1 random argument in 4,000
// qualifies. Fixed seed, so the table is the same on every run:
//   build/dev/tests/differential/calc87_near_midpoint_search >
//   tests/differential/near_midpoint_arguments.h

#include <cmath>
#include <cstdio>
#include <random>

#include "tests/differential/exact_reference.h"

namespace {

using calc::reference::ExtendedStepsFromDoubleHalfway;
using calc::reference::KeyLastStep;
using calc::reference::Mpfr;

constexpr int kPerKey = 40;
constexpr double kCloseness = 0.25;  // in 80-bit steps

// |x| = 2^e with e uniform in [lowest, highest), all 53 bits random.
double LogUniform(std::mt19937_64& random, int lowest, int highest) {
    const double fraction = std::ldexp(static_cast<double>(random() >> 11), -53);
    const int exponent = std::uniform_int_distribution<int>(lowest, highest - 1)(random);
    return std::ldexp(1 + fraction, exponent);
}

struct KeyArguments {
    const char* key;
    double (*next)(std::mt19937_64&);
};

double Signed(std::mt19937_64& random, double x) { return random() & 1 ? -x : x; }

// The trigonometric keys from 2^-10 to 2^50, where the reduction by pi needs every bit.
double Trigonometric(std::mt19937_64& r) { return Signed(r, LogUniform(r, -10, 50)); }
// ln and lg over the whole positive double range.
double Positive(std::mt19937_64& r) { return LogUniform(r, -1021, 1023); }
// 10^x with the result inside the double range.
double Decimal(std::mt19937_64& r) {
    for (;;) {
        const double x = Signed(r, LogUniform(r, -20, 9));
        if (std::fabs(x) < 307) return x;
    }
}

const KeyArguments kKeys[] = {
    {"sin(x)", Trigonometric}, {"cos(x)", Trigonometric}, {"tg(x)", Trigonometric},
    {"ctg(x)", Trigonometric}, {"ln", Positive},          {"lg(x)", Positive},
    {"10^x", Decimal},
};

}  // namespace

int main() {
    std::printf(
        "#pragma once\n\n"
        "// Written by tests/differential/near_midpoint_search.cpp; do not edit.\n"
        "// Double arguments of each key whose last step's exact result lies within %.2f of an\n"
        "// 80-bit step of the halfway point between two doubles.\n\n"
        "namespace calc::reference {\n\n"
        "struct NearMidpointArgument {\n    const char* key;\n    double x;\n};\n\n"
        "// clang-format off\n"
        "inline constexpr NearMidpointArgument kNearMidpointArguments[] = {\n",
        kCloseness);
    std::mt19937_64 random(87);
    Mpfr last;
    long tried = 0;
    for (const KeyArguments& k : kKeys) {
        for (int found = 0; found < kPerKey;) {
            const double x = k.next(random);
            ++tried;
            KeyLastStep(k.key, x, last.get());
            if (ExtendedStepsFromDoubleHalfway(last.get()) < kCloseness) {
                std::printf("    {\"%s\", %a},\n", k.key, x);
                ++found;
            }
        }
    }
    std::printf("};\n// clang-format on\n\n}  // namespace calc::reference\n");
    std::fprintf(stderr, "%d arguments per key from %ld tried\n", kPerKey, tried);
}
