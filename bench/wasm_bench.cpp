// Passes per second of the find action in WebAssembly, on the inputs and pass
// budgets of zolk_bench's rows of the same names, for scripts/bench-web.sh to
// set beside the native ones:
//   limit/same_side    - a dependent chain of 64-bit subtractions, one a pass
//   find/same_side     - "1" and "100000000", to the end
//   find/long_decimal  - "0.1" and "1000000", five million passes
// Each row runs its loop over and over for at least a fifth of a second, five
// times, and keeps the best rate, as the machine's noise only ever slows one.
// Printed as JSON lines: {"name": ..., "passes_per_second": ...}.

#include "findaction.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kLongDecimalPasses = 5'000'000;
constexpr int kRepetitions = 5;
constexpr std::chrono::milliseconds kLeastTime(200);

// b -= a while b > a, each subtraction waiting for the one before: the empty
// barriers keep `a` from being folded into an immediate and the loop from
// being replaced by a division, as in zolk_bench.
std::uint64_t subtractionChain(std::uint64_t a, std::uint64_t b)
{
    asm volatile("" : "+r"(a));
    std::uint64_t passes = 0;
    for (; b > a; ++passes) {
        b -= a;
        asm volatile("" : "+r"(b));
    }
    asm volatile("" : "+r"(b));
    return passes;
}

std::uint64_t limitSameSide()
{
    return subtractionChain(1, 100'000'000);
}

std::uint64_t findSameSide()
{
    return zolk::runFindAction("1", "100000000").passes;
}

std::uint64_t findLongDecimal()
{
    return zolk::runFindAction("0.1", "1000000", {}, nullptr, kLongDecimalPasses).passes;
}

template<typename Loop> void report(const char* name, Loop loop)
{
    double best = 0;
    for (int repetition = 0; repetition < kRepetitions; ++repetition) {
        std::uint64_t passes = 0;
        const Clock::time_point start = Clock::now();
        Clock::duration elapsed {};
        do {
            passes += loop();
            elapsed = Clock::now() - start;
        } while (elapsed < kLeastTime);
        const double rate = static_cast<double>(passes) / std::chrono::duration<double>(elapsed).count();
        best = rate > best ? rate : best;
    }
    std::printf("{\"name\": \"%s\", \"passes_per_second\": %.6g}\n", name, best);
}

} // namespace

int main()
{
    report("limit/same_side", limitSameSide);
    report("find/same_side", findSameSide);
    report("find/long_decimal", findLongDecimal);
    return 0;
}
