// The software 80-bit format against the x87 unit, bit for bit, on random operands of every
// kind: normal, subnormal, huge and tiny values, zeros, infinities, NaNs and the encodings the
// x87 refuses as operands, operand pairs whose exact result is a tie or exact, and the register
// store's overflow edge. x86 only.
// CALC87_SOFT_COUNT sets the cases per operation (default 100000) and CALC87_DIFF_SEED
// varies the random sequence.

#include "core/extended/soft_extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "core/extended/x87_extended.h"
#include "tests/differential/differential_run.h"

namespace calc::reference {
namespace {

long CaseCount() { return EnvironmentNumber("CALC87_SOFT_COUNT", 100000); }

using Random = std::mt19937_64;

int Uniform(Random& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// A significand with only its top `bits` bits random (the integer bit set): products and
// sums of such values are often exact or exact ties.
std::uint64_t ShortSignificand(Random& random, int bits) {
    const std::uint64_t top = random() | ExtendedBits::kIntegerBit;
    return bits >= 64 ? top : top & ~(~std::uint64_t{0} >> bits);
}

ExtendedBits Normal(Random& random, int biased_exponent) {
    const int bits = random() % 4 == 0 ? Uniform(random, 1, 40) : 64;
    return ExtendedBits{ShortSignificand(random, bits), static_cast<std::uint16_t>(biased_exponent),
                        (random() & 1) != 0};
}

ExtendedBits Subnormal(Random& random) {
    const int length = Uniform(random, 1, 63);
    return ExtendedBits{(random() >> (64 - length)) | std::uint64_t{1} << (length - 1), 0,
                        (random() & 1) != 0};
}

// One operand of any kind.
ExtendedBits AnyOperand(Random& random) {
    switch (random() % 10) {
        case 0:
            return Subnormal(random);
        case 1:
            return Normal(random, Uniform(random, 1, 100));  // tiny
        case 2:
            return Normal(random, Uniform(random, 0x7FFE - 100, 0x7FFE));  // huge
        case 3:
            return ExtendedBits{0, 0, (random() & 1) != 0};
        case 4:
            return ExtendedBits{ExtendedBits::kIntegerBit, 0x7FFF, (random() & 1) != 0};
        case 5:
        case 6:
            return Normal(random, Uniform(random, 1, 0x7FFE));
        default:
            return Normal(random, ExtendedBits::kBias + Uniform(random, -70, 70));
    }
}

// A NaN, quiet or signalling, of either sign; or an encoding the x87 does not take (an
// unnormal, a pseudo-NaN, a pseudo-infinity). Few payloads, so that two NaNs often tie.
ExtendedBits NotANumber(Random& random) {
    const bool negative = (random() & 1) != 0;
    switch (random() % 4) {
        case 0:
            return ExtendedBits{random() >> 1,
                                static_cast<std::uint16_t>(Uniform(random, 1, 0x7FFF)), negative};
        case 1:
            return ExtendedBits{ExtendedBits::kIntegerBit | (random() % 4) << 61 | 1, 0x7FFF,
                                negative};
        default:
            return ExtendedBits{ExtendedBits::kIntegerBit | (random() | 1), 0x7FFF, negative};
    }
}

// The first operand of an operation: now and then no number.
ExtendedBits FirstOperand(Random& random) {
    return random() % 8 == 0 ? NotANumber(random) : AnyOperand(random);
}

// A second operand near the first in exponent, where sums round, cancel and tie.
ExtendedBits Partner(Random& random, const ExtendedBits& a) {
    if (random() % 3 == 0 || a.biased_exponent == 0 || a.biased_exponent == 0x7FFF) {
        return AnyOperand(random);
    }
    const int biased = a.biased_exponent - Uniform(random, -2, 70);
    if (biased < 1 || biased > 0x7FFE) return Subnormal(random);
    return Normal(random, biased);
}

// Values around the double range's ends, its subnormals and the store's overflow edge,
// with the bits below a double's last place at and next to a tie.
ExtendedBits NearDoubleGrid(Random& random) {
    constexpr int kDoubleTop = ExtendedBits::kBias + 1023;  // the edge 2^1024 - 2^970
    int biased;
    switch (random() % 4) {
        case 0:
            biased = kDoubleTop - Uniform(random, 0, 2);
            break;
        case 1:
            biased = ExtendedBits::kBias - 1022 - Uniform(random, -2, 56);  // double subnormals
            break;
        case 2:
            biased = ExtendedBits::kBias + Uniform(random, -1100, 1100);
            break;
        default:
            return AnyOperand(random);
    }
    std::uint64_t significand = random() | ExtendedBits::kIntegerBit;
    if (random() % 2 == 0) {
        // The 11 or more bits a store drops: exactly half, or one unit either side.
        const int dropped = std::max(11, 11 + (ExtendedBits::kBias - 1022 - biased));
        const std::uint64_t half = dropped >= 64 ? 0 : std::uint64_t{1} << (dropped - 1);
        const std::uint64_t mask = dropped >= 64 ? ~std::uint64_t{0} : (half << 1) - 1;
        significand = (significand & ~mask) | half;
        significand += static_cast<std::uint64_t>(Uniform(random, -1, 1));
        significand |= ExtendedBits::kIntegerBit;
    }
    if (biased == kDoubleTop && random() % 2 == 0) {
        significand = 0xFFFFFFFFFFFFFC00u + static_cast<std::uint64_t>(Uniform(random, -2, 2));
    }
    return ExtendedBits{significand, static_cast<std::uint16_t>(biased), (random() & 1) != 0};
}

using reference::Shown;  // the fields; a double shows as itself
std::string Shown(double d) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", d);
    return text;
}

bool SameDouble(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// NaNs included: the sign and payload too.
bool SameResult(const ExtendedBits& soft, long double hard) { return soft == BitsOf(hard); }

// ---- The operations ----

struct Operation {
    const char* name;
    // One random case; a description of the mismatch, or "" when both agree.
    std::string (*check)(Random&);
};

template <typename Soft, typename Hard>
std::string CheckBinary(Random& random, const char* symbol, Soft soft, Hard hard) {
    const ExtendedBits a = FirstOperand(random);
    const ExtendedBits b = random() % 8 == 0 ? NotANumber(random) : Partner(random, a);
    const ExtendedBits got = soft(SoftExtended::OfBits(a), SoftExtended::OfBits(b)).Bits();
    const long double want = hard(X87FromBits(a), X87FromBits(b));
    if (SameResult(got, want)) return "";
    return Shown(a) + " " + symbol + " " + Shown(b) + ": x87 " + Shown(BitsOf(want)) +
           ", software " + Shown(got);
}

std::string CheckAdd(Random& r) {
    return CheckBinary(
        r, "+", [](SoftExtended a, SoftExtended b) { return a + b; },
        [](long double a, long double b) { return a + b; });
}
std::string CheckSubtract(Random& r) {
    return CheckBinary(
        r, "-", [](SoftExtended a, SoftExtended b) { return a - b; },
        [](long double a, long double b) { return a - b; });
}
std::string CheckMultiply(Random& r) {
    return CheckBinary(
        r, "*", [](SoftExtended a, SoftExtended b) { return a * b; },
        [](long double a, long double b) { return a * b; });
}
std::string CheckDivide(Random& r) {
    return CheckBinary(
        r, "/", [](SoftExtended a, SoftExtended b) { return a / b; },
        [](long double a, long double b) { return a / b; });
}

std::string CheckSquareRoot(Random& r) {
    ExtendedBits x = FirstOperand(r);
    if (r() % 4 == 0) {  // an exact square
        const long double root = X87FromBits(Normal(r, Uniform(r, 1, 0x7FFE)));
        x = BitsOf(std::fabs(root * root));
    }
    const ExtendedBits got = SquareRoot(SoftExtended::OfBits(x)).Bits();
    const long double want = std::sqrt(X87FromBits(x));
    if (SameResult(got, want)) return "";
    return "sqrt " + Shown(x) + ": x87 " + Shown(BitsOf(want)) + ", software " + Shown(got);
}

std::string CheckComparisons(Random& r) {
    const ExtendedBits a = AnyOperand(r);
    ExtendedBits b = r() % 4 == 0 ? a : Partner(r, a);
    if (r() % 8 == 0) b = ExtendedBits{0, 0, !a.negative};                   // against both zeros
    if (r() % 8 == 0) b = ExtendedBits{0xC000000000000000u, 0x7FFF, false};  // a NaN
    const SoftExtended sa = SoftExtended::OfBits(a);
    const SoftExtended sb = SoftExtended::OfBits(b);
    const long double ha = X87FromBits(a);
    const long double hb = X87FromBits(b);
    const bool same = (sa < sb) == (ha < hb) && (sa <= sb) == (ha <= hb) &&
                      (sa > sb) == (ha > hb) && (sa >= sb) == (ha >= hb) &&
                      (sa == sb) == (ha == hb) && (sa != sb) == (ha != hb);
    return same ? "" : "compare " + Shown(a) + " with " + Shown(b);
}

// The register store: EOverflow from 2^1024 - 2^970 on, as the core's rule, else the
// nearest double.
std::string CheckToDouble(Random& r) {
    const ExtendedBits x = NearDoubleGrid(r);
    const SoftExtended soft = SoftExtended::OfBits(x);
    const long double hard = X87FromBits(x);
    const ExtendedBits edge{0xFFFFFFFFFFFFFC00u, ExtendedBits::kBias + 1023, false};
    const bool soft_overflow = !(Abs(soft) < SoftExtended::OfBits(edge));
    const bool hard_overflow = !(std::fabs(hard) < X87FromBits(edge));
    const double got = static_cast<double>(soft);
    const double want = static_cast<double>(hard);
    if (soft_overflow == hard_overflow &&
        (std::isnan(want) ? std::isnan(got) : SameDouble(got, want))) {
        return "";
    }
    return "store " + Shown(x) + ": x87 " + Shown(want) + (hard_overflow ? " (overflow)" : "") +
           ", software " + Shown(got) + (soft_overflow ? " (overflow)" : "");
}

std::string CheckFromDouble(Random& r) {
    double d = std::bit_cast<double>(r());
    if (r() % 4 == 0) d = std::bit_cast<double>(r() >> Uniform(r, 0, 12));  // subnormals
    if (std::isnan(d)) return "";
    const ExtendedBits got = SoftExtended(d).Bits();
    const long double want = d;
    if (SameResult(got, want)) return "";
    return "from " + Shown(d) + ": x87 " + Shown(BitsOf(want)) + ", software " + Shown(got);
}

std::string CheckFromInt64(Random& r) {
    const auto n = static_cast<std::int64_t>(r() >> Uniform(r, 0, 63));
    const std::int64_t value =
        r() % 2 == 0 ? n : (n == 0 ? std::numeric_limits<std::int64_t>::min() : -n);
    const ExtendedBits got = SoftExtended(value).Bits();
    const long double want = static_cast<long double>(value);
    if (SameResult(got, want)) return "";
    return "from " + std::to_string(value) + ": x87 " + Shown(BitsOf(want)) + ", software " +
           Shown(got);
}

// Trunc of any value, and the truncation to std::int64_t of those in range.
std::string CheckTruncation(Random& r) {
    ExtendedBits x =
        r() % 2 == 0 ? AnyOperand(r) : Normal(r, ExtendedBits::kBias + Uniform(r, -3, 64));
    const SoftExtended soft = Trunc(SoftExtended::OfBits(x));
    const long double hard = std::trunc(X87FromBits(x));
    if (!SameResult(soft.Bits(), hard)) {
        return "trunc " + Shown(x) + ": x87 " + Shown(BitsOf(hard)) + ", software " +
               Shown(soft.Bits());
    }
    if (hard >= -0x1p63L && hard < 0x1p63L &&
        static_cast<std::int64_t>(soft) != static_cast<std::int64_t>(hard)) {
        return "to int64 " + Shown(x);
    }
    return "";
}

// Through long double and back: how tests and other code hand values over.
std::string CheckLongDouble(Random& r) {
    const ExtendedBits x = AnyOperand(r);
    const long double there = static_cast<long double>(SoftExtended::OfBits(x));
    const ExtendedBits back = SoftExtended(X87FromBits(x)).Bits();
    if (SameResult(x, there) && back == x) return "";
    return "long double " + Shown(x);
}

class SoftVersusX87 : public ::testing::TestWithParam<Operation> {};

void PrintTo(const Operation& o, std::ostream* out) { *out << o.name; }

TEST_P(SoftVersusX87, BitForBit) {
    Random random = Generator(GetParam().name);
    Mismatches mismatches;
    const long count = CaseCount();
    for (long i = 0; i < count; ++i) {
        const std::string mismatch = GetParam().check(random);
        if (!mismatch.empty()) mismatches.Report(mismatch);
    }
    EXPECT_EQ(mismatches.Count(), 0) << "of " << count << " cases";
}

INSTANTIATE_TEST_SUITE_P(Operations, SoftVersusX87,
                         ::testing::Values(Operation{"Add", CheckAdd},
                                           Operation{"Subtract", CheckSubtract},
                                           Operation{"Multiply", CheckMultiply},
                                           Operation{"Divide", CheckDivide},
                                           Operation{"SquareRoot", CheckSquareRoot},
                                           Operation{"Comparisons", CheckComparisons},
                                           Operation{"ToDouble", CheckToDouble},
                                           Operation{"FromDouble", CheckFromDouble},
                                           Operation{"FromInt64", CheckFromInt64},
                                           Operation{"Truncation", CheckTruncation},
                                           Operation{"LongDouble", CheckLongDouble}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace calc::reference
