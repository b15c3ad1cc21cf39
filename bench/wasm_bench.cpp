// Passes per second of the find action in WebAssembly, on the inputs and pass
// budgets of zolk_bench's rows of the same names, for scripts/bench-web.sh to
// set beside the native ones:
//   limit/same_side    - a dependent chain of 64-bit subtractions, one a pass
//   find/same_side     - "1" and "100000000", to the end
//   find/long_decimal  - "0.1" and "1000000", five million passes
// Each row first runs its loop for a second untimed: V8 starts a module in its
// baseline compiler and swaps in a function's optimised code only for later
// calls of it, so each loop is a function of its own. Then it runs the loop
// over and over for at least a fifth of a second of processor time, five
// times, and keeps the best rate, as the machine's noise only ever slows one.
// Rates are per second of the process's processor time, as Google Benchmark's
// are: on a busy machine, time on the wall would count other programs' turns.
// Printed as JSON lines: {"name": ..., "passes_per_second": ...}.

#include "findaction.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

// The processor time node's process has taken, in seconds.
// NOLINTNEXTLINE: EM_JS declares the function and defines its JavaScript body
EM_JS(double, processorSeconds, (), {
    const usage = process.cpuUsage();
    return (usage.user + usage.system) / 1e6;
});

constexpr std::uint64_t kLongDecimalPasses = 5'000'000;
constexpr int kRepetitions = 5;
constexpr double kLeastSeconds = 0.2;
constexpr double kWarmUpSeconds = 1;

// Runs `loop` for at least `least` seconds; returns the passes made and the
// seconds taken.
std::pair<std::uint64_t, double> runFor(std::uint64_t (*loop)(), double least)
{
    std::uint64_t passes = 0;
    const double start = processorSeconds();
    double elapsed = 0;
    do {
        passes += loop();
        elapsed = processorSeconds() - start;
    } while (elapsed < least);
    return { passes, elapsed };
}

// b -= a while b > a, each subtraction waiting for the one before: the empty
// barriers keep `a` from being folded into an immediate and the loop from
// being replaced by a division, as in zolk_bench.
[[gnu::noinline]] std::uint64_t subtractionChain(std::uint64_t a, std::uint64_t b)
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

[[gnu::noinline]] std::uint64_t limitSameSide()
{
    return subtractionChain(1, 100'000'000);
}

[[gnu::noinline]] std::uint64_t findSameSide()
{
    return zolk::runFindAction("1", "100000000").passes;
}

[[gnu::noinline]] std::uint64_t findLongDecimal()
{
    return zolk::runFindAction("0.1", "1000000", {}, nullptr, kLongDecimalPasses).passes;
}

void report(const char* name, std::uint64_t (*loop)())
{
    runFor(loop, kWarmUpSeconds);
    double best = 0;
    for (int repetition = 0; repetition < kRepetitions; ++repetition) {
        const auto [passes, elapsed] = runFor(loop, kLeastSeconds);
        const double rate = static_cast<double>(passes) / elapsed;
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
