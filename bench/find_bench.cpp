// Passes per second of the find action against baselines on the same inputs:
//   floor - the bare subtraction loop on doubles, the least any loop can do;
//   naive - the loop as described, rendering and reading each value once a pass;
//   limit - a dependent chain of 64-bit subtractions, one a pass: what the
//           processor allows at all, one cycle a pass.
// Each is reported as items_per_second, an item being one pass, with the heap
// allocations made per pass. Compare rows as ratios within one run.

#include "findaction.h"
#include "naivefind.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

std::atomic<std::uint64_t> g_allocations { 0 };

} // namespace

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using Pair = std::pair<std::string, std::string>;

// The naive loop is slow enough that it runs a bounded number of passes of
// the same inputs; passes per second compare all the same.
constexpr std::uint64_t kNaivePasses = 200'000;
// Decimal inputs can make the floor loop wander for ever; bound it too.
constexpr std::uint64_t kFloorPasses = 100'000'000;

std::vector<Pair> sameSide()
{
    return { { "1", "100000000" } };
}

std::vector<Pair> randomWhole()
{
    std::mt19937_64 random(2024);
    std::vector<Pair> pairs;
    pairs.reserve(1000);
    for (int i = 0; i < 1000; ++i)
        pairs.emplace_back(std::to_string(1 + random() % 999'999'999), std::to_string(1 + random() % 999'999'999));
    return pairs;
}

std::vector<Pair> decimals()
{
    return { { "0.000001", "1" } };
}

// Floating-point noise keeps this one going far longer than any budget here.
std::vector<Pair> longDecimal()
{
    return { { "0.1", "1000000" } };
}
constexpr std::uint64_t kLongDecimalPasses = 5'000'000;

double toDouble(const std::string& text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::uint64_t floorLoop(double x, double y)
{
    std::uint64_t passes = 0;
    for (; x != y && passes < kFloorPasses; ++passes) {
        if (y > x)
            y -= x;
        else
            x -= y;
    }
    benchmark::DoNotOptimize(x);
    return passes;
}

template<typename Loop> void run(benchmark::State& state, const std::vector<Pair>& pairs, Loop loop)
{
    std::uint64_t passes = 0;
    const std::uint64_t allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        for (const auto& [a, b] : pairs)
            passes += loop(a, b);
    }
    const auto allocations = static_cast<double>(g_allocations.load() - allocationsBefore);
    state.SetItemsProcessed(static_cast<std::int64_t>(passes));
    state.counters["allocs_per_pass"] = passes ? allocations / static_cast<double>(passes) : 0.0;
}

template<std::vector<Pair> (*Inputs)()> void findLoop(benchmark::State& state)
{
    run(state, Inputs(), [](const std::string& a, const std::string& b) {
        const zolk::FindOutcome outcome = zolk::runFindAction(a, b);
        benchmark::DoNotOptimize(outcome.text.data());
        return outcome.passes;
    });
}

void findLongDecimal(benchmark::State& state)
{
    run(state, longDecimal(), [](const std::string& a, const std::string& b) {
        return zolk::runFindAction(a, b, {}, nullptr, kLongDecimalPasses).passes;
    });
}

template<std::vector<Pair> (*Inputs)()> void floorOnly(benchmark::State& state)
{
    std::vector<std::pair<double, double>> numbers;
    for (const auto& [a, b] : Inputs())
        numbers.emplace_back(toDouble(a), toDouble(b));
    std::uint64_t passes = 0;
    for (auto _ : state) {
        for (const auto& [x, y] : numbers)
            passes += floorLoop(x, y);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(passes));
}

// b -= a while b > a: each subtraction waits for the one before. `a` comes
// through an empty barrier, so the compiler cannot fold it into an immediate,
// and `b` through another every pass, so that the loop is neither vectorised
// nor replaced by a division.
std::uint64_t subtractionChain(std::uint64_t a, std::uint64_t b)
{
    asm volatile("" : "+r"(a));
    std::uint64_t passes = 0;
    for (; b > a; ++passes) {
        b -= a;
        asm volatile("" : "+r"(b));
    }
    benchmark::DoNotOptimize(b);
    return passes;
}

// The chain on the numbers of sameSide, 1 and 10^8.
void limitSameSide(benchmark::State& state)
{
    std::uint64_t passes = 0;
    // KeepRunning rather than a range-for, whose unused variable the static
    // analyser takes for a dead store here.
    while (state.KeepRunning())
        passes += subtractionChain(1, 100'000'000);
    state.SetItemsProcessed(static_cast<std::int64_t>(passes));
}

template<std::vector<Pair> (*Inputs)()> void naiveLoop(benchmark::State& state)
{
    run(state, Inputs(), [](const std::string& a, const std::string& b) {
        return zolk::testsupport::naiveFind(a, b, kNaivePasses).passes;
    });
}

BENCHMARK(limitSameSide)->Name("limit/same_side")->Unit(benchmark::kMillisecond);
BENCHMARK(findLoop<sameSide>)->Name("find/same_side")->Unit(benchmark::kMillisecond);
BENCHMARK(floorOnly<sameSide>)->Name("floor/same_side")->Unit(benchmark::kMillisecond);
BENCHMARK(naiveLoop<sameSide>)->Name("naive/same_side")->Unit(benchmark::kMillisecond);
BENCHMARK(findLoop<randomWhole>)->Name("find/random_whole")->Unit(benchmark::kMillisecond);
BENCHMARK(floorOnly<randomWhole>)->Name("floor/random_whole")->Unit(benchmark::kMillisecond);
BENCHMARK(naiveLoop<randomWhole>)->Name("naive/random_whole")->Unit(benchmark::kMillisecond);
BENCHMARK(findLoop<decimals>)->Name("find/decimal")->Unit(benchmark::kMillisecond);
BENCHMARK(floorOnly<decimals>)->Name("floor/decimal")->Unit(benchmark::kMillisecond);
BENCHMARK(naiveLoop<decimals>)->Name("naive/decimal")->Unit(benchmark::kMillisecond);
BENCHMARK(findLongDecimal)->Name("find/long_decimal")->Unit(benchmark::kMillisecond);
BENCHMARK(naiveLoop<longDecimal>)->Name("naive/long_decimal")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
