#include "findaction.h"
#include "headerexamples.h"
#include "naivefind.h"
#include "numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>

using namespace zolk;
using namespace std::chrono_literals;

namespace {

const char* statusName(FindStatus status)
{
    switch (status) {
    case FindStatus::Found:
        return "Found";
    case FindStatus::TypeMismatch:
        return "TypeMismatch";
    case FindStatus::Overflow:
        return "Overflow";
    case FindStatus::NotPositive:
        return "NotPositive";
    case FindStatus::TooManyDigits:
        return "TooManyDigits";
    case FindStatus::TooFarApart:
        return "TooFarApart";
    case FindStatus::Stopped:
        return "Stopped";
    case FindStatus::OutOfMemory:
        return "OutOfMemory";
    }
    return "?";
}

struct FoundRow {
    const char* a;
    const char* b;
    const char* r;
    std::uint64_t passes;
};

const FoundRow kFoundRows[] = {
    { "ZOLK 1", "ZOLK 2", "ZOLK 1", 0 },
    { "12", "18", "6", 2 },
    { "18", "12", "6", 2 },
    { "4", "12", "4", 2 },
    { "12.0", "12", "12.0", 0 },
    { "012", "12", "012", 0 },
    { "12abc", "12", "12abc", 0 },
    { "", "", "", 0 },
    { "-4", "-4", "-4", 0 },
    { "0", "0", "0", 0 },
    { "abc", "0", "abc", 0 },
    { "1", "100", "1", 99 },
    { "100", "1", "1", 99 },
    { "5", "3", "1", 3 },
    { " 12 ", "18", "6", 2 },
    { " 12 ", "24", " 12 ", 1 },
    { "1E2", "75", "25", 3 },
    { "&H12", "18", "&H12", 0 },
    { "&H12", "12", "6", 2 },
    { "0.3", "0.1", "0.1", 2 },
    { "0.1", "0.25", "0.05", 3 },
    { "1.5", "2.5", "0.5", 3 },
    { "3000000000000000", "1500000000000000", "1.5E+15", 1 },
    { "1E400", "1E500", "1E400", 0 },
    { "1", "10000000", "1", 9999999 },
    { "3", "1.5", "1.5", 1 },
    { "1.5E15", "4E14", "100000000000000", 6 }, // on to whole numbers once both render as digits
    { "1E15", "500000000000000", "500000000000000", 1 },
    { "0000000000000000000012", "18", "6", 2 }, // longer than a short text
    { "0.000001", "0.0000025", "5E-07", 3 },
};

TEST(Find, writesTheGreatestCommonDivisor)
{
    for (const auto& row : kFoundRows) {
        const FindOutcome outcome = runFindAction(row.a, row.b);
        EXPECT_EQ(outcome.status, FindStatus::Found) << row.a << " / " << row.b << ": " << statusName(outcome.status);
        EXPECT_EQ(outcome.text, row.r) << row.a << " / " << row.b;
        EXPECT_EQ(outcome.passes, row.passes) << row.a << " / " << row.b;
    }
}

struct FailureRow {
    const char* a;
    const char* b;
    FindStatus status;
    ValueOrigin origin;
};

using enum ValueOrigin;
const FailureRow kFailureRows[] = {
    { "12abc", "18", FindStatus::TypeMismatch, TextOfA },
    { "abc", "5", FindStatus::TypeMismatch, TextOfA },
    { "", "5", FindStatus::TypeMismatch, TextOfA },
    { "5y", "x", FindStatus::TypeMismatch, TextOfA },
    { "1 2", "18", FindStatus::TypeMismatch, TextOfA },
    { "2,5", "5", FindStatus::TypeMismatch, TextOfA },
    { "6", "12x", FindStatus::TypeMismatch, TextOfB },
    { "18", "12abc", FindStatus::TypeMismatch, TextOfB },
    { "1E400", "5", FindStatus::Overflow, TextOfA },
    { "5", "-1E400", FindStatus::Overflow, TextOfB },
    { "0", "5", FindStatus::NotPositive, TextOfA },
    { "5", "0", FindStatus::NotPositive, TextOfB },
    { "-4", "6", FindStatus::NotPositive, TextOfA },
    { "-4", "-6", FindStatus::NotPositive, TextOfB },
    { "-1.7E308", "1.7E308", FindStatus::NotPositive, TextOfA },
    // 16 significant digits read as 15: the difference reaches zero.
    { "2.0000000000000004", "1.0000000000000002", FindStatus::TooManyDigits, None },
    { "1E20", "1", FindStatus::TooFarApart, None },
    { "1", "1E16", FindStatus::TooFarApart, None },
    { "1E300", "1E-300", FindStatus::TooFarApart, None },
};

TEST(Find, reportsWhatWentWrongAndWhere)
{
    for (const auto& row : kFailureRows) {
        const FindOutcome outcome = runFindAction(row.a, row.b);
        EXPECT_EQ(outcome.status, row.status) << row.a << " / " << row.b << ": " << statusName(outcome.status);
        EXPECT_EQ(outcome.origin, row.origin) << row.a << " / " << row.b;
        EXPECT_EQ(outcome.text, "") << row.a << " / " << row.b;
    }
}

TEST(Find, keepsGoingWhileReadingsLagBehindTheNumbers)
{
    // 9E15 - 1 is exact, though it still reads as 9E+15: the loop is making
    // progress, so it must not be taken for one that never ends.
    const FindOutcome outcome = runFindAction("9E15", "1", {}, nullptr, 1000);
    EXPECT_EQ(outcome.status, FindStatus::Stopped) << statusName(outcome.status);
    EXPECT_EQ(outcome.passes, 1000U);
}

void expectSameAsNaive(const char* a, const char* b)
{
    const FindOutcome outcome = runFindAction(a, b);
    const FindOutcome expected = testsupport::naiveFind(a, b, outcome.passes + 1);
    EXPECT_EQ(outcome.status, expected.status) << a << " / " << b << ": " << statusName(outcome.status);
    EXPECT_EQ(outcome.text, expected.text) << a << " / " << b;
    EXPECT_EQ(outcome.origin, expected.origin) << a << " / " << b;
    EXPECT_EQ(outcome.passes, expected.passes) << a << " / " << b;
}

TEST(Find, agreesWithTheNaiveLoopOnEveryRow)
{
    for (const auto& row : kFoundRows)
        expectSameAsNaive(row.a, row.b);
    for (const auto& row : kFailureRows)
        expectSameAsNaive(row.a, row.b);
}

TEST(Find, agreesWithTheNaiveLoop)
{
    // Small texts of every kind: whole, decimal, negative, padded, junk.
    const char* const pieces[]
        = { "", "0", "-", " ", "1", "2", "3", "5", "7", "12", "18", "0.", ".25", ".5", "E1", "x", ",5", "&H1" };
    std::mt19937_64 random(11);
    auto randomText = [&] {
        std::string text;
        for (auto n = random() % 4; n > 0; --n)
            text += pieces[random() % std::size(pieces)];
        return text;
    };
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string a = randomText();
        const std::string b = randomText();
        const FindOutcome expected = testsupport::naiveFind(a, b, 5000);
        if (expected.status == FindStatus::Stopped)
            continue;
        ++compared;
        const FindOutcome outcome = runFindAction(a, b);
        ASSERT_EQ(outcome.status, expected.status) << '"' << a << "\" / \"" << b << '"';
        ASSERT_EQ(outcome.text, expected.text) << '"' << a << "\" / \"" << b << '"';
        ASSERT_EQ(outcome.origin, expected.origin) << '"' << a << "\" / \"" << b << '"';
        ASSERT_EQ(outcome.passes, expected.passes) << '"' << a << "\" / \"" << b << '"';
    }
    EXPECT_GT(compared, 10000);
}

TEST(Find, agreesWithTheNaiveLoopOnDecimals)
{
    std::mt19937_64 random(13);
    int compared = 0;
    for (int i = 0; i < 2000; ++i) {
        // Floating-point noise makes most decimals run for ages, as the loop
        // is meant to; multiples of a short decimal mostly end.
        const char* const divisors[] = { "0.5", "0.25", "0.2", "0.1", "0.05", "1.5", "0.3" };
        const double divisor = std::stod(divisors[random() % std::size(divisors)]);
        const std::string a(formatNumber(divisor * static_cast<double>(1 + random() % 12)).view());
        const std::string b(formatNumber(divisor * static_cast<double>(1 + random() % 12)).view());
        const FindOutcome expected = testsupport::naiveFind(a, b, 5000);
        if (expected.status == FindStatus::Stopped)
            continue;
        ++compared;
        const FindOutcome outcome = runFindAction(a, b);
        ASSERT_EQ(outcome.status, expected.status) << a << " / " << b;
        ASSERT_EQ(outcome.text, expected.text) << a << " / " << b;
        ASSERT_EQ(outcome.passes, expected.passes) << a << " / " << b;
    }
    EXPECT_GT(compared, 500);
}

TEST(Find, stopsFromAnotherThread)
{
    struct Row {
        const char* a;
        const char* b;
        std::uint64_t estimate;
    };
    const Row rows[] = {
        { "1", "999999999999999", 999999999999998 }, // whole numbers
        { "0.001", "99999999", 0 }, // decimals: no estimate
    };
    for (const auto& row : rows) {
        FindProgress progress;
        std::stop_source source;
        std::jthread stopper([&](const std::stop_token& finished) {
            while (progress.passes.load() == 0 && !finished.stop_requested())
                std::this_thread::sleep_for(1ms);
            source.request_stop();
        });
        const FindOutcome outcome = runFindAction(row.a, row.b, source.get_token(), &progress);
        EXPECT_EQ(outcome.status, FindStatus::Stopped) << row.a;
        EXPECT_EQ(progress.estimatedTotal.load(), row.estimate) << row.a;
        EXPECT_EQ(progress.passes.load(), outcome.passes) << row.a;
        EXPECT_LT(outcome.passes, row.estimate ? row.estimate : ~0ULL) << row.a;
    }
}

TEST(Find, keepsToItsPassBudget)
{
    struct Row {
        const char* a;
        const char* b;
        std::uint64_t budget;
        FindStatus status;
        std::uint64_t passes;
    };
    const Row rows[] = {
        { "1", "1000000", 10, FindStatus::Stopped, 10 }, // whole numbers
        { "1", "1000000", 300000, FindStatus::Stopped, 300000 }, // past the first check
        { "1", "1000000", 999999, FindStatus::Stopped, 999999 }, // the last pass spends it
        { "1", "1000000", 1000000, FindStatus::Found, 999999 },
        { "0.5", "1000", 7, FindStatus::Stopped, 7 }, // decimals
        { "0.5", "0.25", 5, FindStatus::Found, 1 },
        { "1", "1000000", 0, FindStatus::Stopped, 1 }, // one pass before any check
        { "0.5", "1000", 0, FindStatus::Stopped, 1 },
    };
    for (const auto& row : rows) {
        const FindOutcome outcome = runFindAction(row.a, row.b, {}, nullptr, row.budget);
        EXPECT_EQ(outcome.status, row.status) << row.a << " / " << row.b << " in " << row.budget;
        EXPECT_EQ(outcome.passes, row.passes) << row.a << " / " << row.b << " in " << row.budget;
    }
}

TEST(Find, keepsToAnyBudgetOnWholeNumbers)
{
    // Budgets that end inside short and long runs alike, and just before,
    // at and after the last pass.
    std::mt19937_64 random(31);
    for (int i = 0; i < 3000; ++i) {
        const auto x = 1 + random() % 1000000;
        const auto y = 1 + random() % (i % 2 == 0 ? 1000 : 1000000);
        const std::uint64_t total = countPasses(x, y);
        const std::uint64_t budget = random() % (total + 3);
        const FindOutcome outcome = runFindAction(std::to_string(x), std::to_string(y), {}, nullptr, budget);
        if (total == 0 || budget > total) {
            EXPECT_EQ(outcome.status, FindStatus::Found) << x << " " << y << " in " << budget;
            EXPECT_EQ(outcome.passes, total) << x << " " << y << " in " << budget;
        } else {
            EXPECT_EQ(outcome.status, FindStatus::Stopped) << x << " " << y << " in " << budget;
            EXPECT_EQ(outcome.passes, std::max<std::uint64_t>(budget, 1)) << x << " " << y << " in " << budget;
        }
    }
}

TEST(Find, publishesTheFinalCount)
{
    FindProgress progress;
    const FindOutcome outcome = runFindAction("1", "1000000", {}, &progress);
    EXPECT_EQ(outcome.text, "1");
    EXPECT_EQ(progress.passes.load(), 999999U);
    EXPECT_EQ(progress.estimatedTotal.load(), 999999U);
}

TEST(CountPasses, headerExamples)
{
    const auto examples = testsupport::headerExamples("findaction.h", "countPasses");
    ASSERT_GE(examples.size(), 4U);
    for (const auto& [input, expected] : examples) {
        const auto space = input.find(' ');
        const auto x = std::stoull(input.substr(0, space));
        const auto y = std::stoull(input.substr(space + 1));
        EXPECT_EQ(countPasses(x, y), std::stoull(expected)) << input;
    }
}

TEST(CountPasses, equalsThePassesOfTheLoop)
{
    std::mt19937_64 random(17);
    for (int i = 0; i < 5000; ++i) {
        const auto x = 1 + random() % 100000;
        const auto y = 1 + random() % 100000;
        EXPECT_EQ(countPasses(x, y), runFindAction(std::to_string(x), std::to_string(y)).passes) << x << " " << y;
    }
}

} // namespace
