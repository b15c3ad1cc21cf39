// A differential sweep of the find action against the plain loop, on random
// pairs of decimals of up to 15 significant digits:
//   zolk_sweep PAIRS [SEED]
// Each pair has its digits, scale, side and pass budget drawn at random, so
// that runs of every length up to the budget start from either side, at every
// exponent a double has: half of them unrelated decimals, half multiples of
// one, whose loops often end. It fails on the first disagreement, and when it
// has compared nothing.

#include "findaction.h"
#include "naivefind.h"
#include "referencenumbers.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>

using namespace zolk;

namespace {

// Budgets up to this: long enough for runs across several binades, short
// enough for the plain loop to check ten million pairs in minutes.
constexpr std::uint64_t kMaxBudget = 128;
// Decades between the scales of a and b, at most.
constexpr int kMaxSpread = 6;

// A mantissa of 1 to `maxDigits` digits.
// cppcheck-suppress constParameterReference ; drawing a number changes the engine
std::uint64_t randomMantissa(std::mt19937_64& random, int maxDigits)
{
    const int digits = 1 + static_cast<int>(random() % static_cast<std::uint64_t>(maxDigits));
    const std::uint64_t smallest = testsupport::pow10(digits - 1);
    return smallest + random() % (9 * smallest);
}

std::string decimal(std::uint64_t mantissa, int exponent)
{
    return std::to_string(mantissa) + "E" + std::to_string(exponent);
}

// Two unrelated decimals, their scales up to kMaxSpread decades apart: runs
// seldom end within the budget.
std::pair<std::string, std::string> unrelatedPair(std::mt19937_64& random, int exponent)
{
    const int spread = static_cast<int>(random() % (2 * kMaxSpread + 1)) - kMaxSpread;
    return { decimal(randomMantissa(random, kSignificantDigits), exponent),
             decimal(randomMantissa(random, kSignificantDigits), exponent + spread) };
}

// Two multiples of one decimal of up to 6 digits, one of them up to 100
// times the other: runs that often end, on what the doubles really hold.
std::pair<std::string, std::string> multiplesPair(std::mt19937_64& random, int exponent)
{
    const std::uint64_t unit = randomMantissa(random, 6);
    return { decimal(unit * (1 + random() % 100), exponent), decimal(unit * (1 + random() % 8), exponent) };
}

struct Tally {
    std::uint64_t ended = 0; // the run ended: status, text, passes, origin and working values compared
    std::uint64_t stopped = 0; // stopped by the budget: passes and working values compared
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: zolk_sweep PAIRS [SEED]\n");
        return 2;
    }
    const std::uint64_t pairs = std::strtoull(argv[1], nullptr, 10);
    std::mt19937_64 random(argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 1);

    Tally tally;
    for (std::uint64_t i = 0; i < pairs; ++i) {
        const int exponent = static_cast<int>(random() % 640) - 330;
        auto [a, b] = i % 2 == 0 ? unrelatedPair(random, exponent) : multiplesPair(random, exponent);
        if (random() % 2 == 0)
            std::swap(a, b);
        const std::uint64_t budget = 1 + random() % kMaxBudget;
        const testsupport::NaiveCheck check = testsupport::checkAgainstNaive(a, b, budget);
        ++(check.outcome.status == FindStatus::Stopped ? tally.stopped : tally.ended);
        if (!check.disagreement.empty()) {
            std::fprintf(stderr, "the action and the plain loop disagree on \"%s\" / \"%s\" in %llu passes:\n%s",
                         a.c_str(), b.c_str(), static_cast<unsigned long long>(budget), check.disagreement.c_str());
            return 1;
        }
    }
    std::printf("%llu pairs agree: %llu ended and compared in full, %llu stopped by their budget\n",
                static_cast<unsigned long long>(pairs), static_cast<unsigned long long>(tally.ended),
                static_cast<unsigned long long>(tally.stopped));
    // A sweep that compared no ending run checked nothing of the results.
    return tally.ended > 0 ? 0 : 1;
}
