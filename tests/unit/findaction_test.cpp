#include "bitcast.h"
#include "findaction.h"
#include "headerexamples.h"
#include "longrun.h"
#include "naivefind.h"
#include "numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace zolk;
using namespace std::chrono_literals;
using testsupport::checkEachExample;
using testsupport::HeaderExample;
using testsupport::numberItem;

namespace {

// A row's name and texts, for SCOPED_TRACE.
std::string label(const char* name, const char* a, const char* b)
{
    return std::string(name) + ": \"" + a + "\" / \"" + b + '"';
}

struct FoundRow {
    const char* name;
    const char* a;
    const char* b;
    const char* r;
    std::uint64_t passes;
};

const FoundRow kFoundRows[] = {
    { "noNumberInEither", "ZOLK 1", "ZOLK 2", "ZOLK 1", 0 },
    { "wholeNumbers", "12", "18", "6", 2 },
    { "wholeNumbersLargerFirst", "18", "12", "6", 2 },
    { "aDividesB", "4", "12", "4", 2 },
    { "sameReadingOtherText", "12.0", "12", "12.0", 0 },
    { "leadingZero", "012", "12", "012", 0 },
    { "trailingLettersSameReading", "12abc", "12", "12abc", 0 },
    { "bothEmpty", "", "", "", 0 },
    { "bothNegativeAndEqual", "-4", "-4", "-4", 0 },
    { "bothZero", "0", "0", "0", 0 },
    { "lettersReadAsZero", "abc", "0", "abc", 0 },
    { "oneAndAHundred", "1", "100", "1", 99 },
    { "aHundredAndOne", "100", "1", "1", 99 },
    { "coprime", "5", "3", "1", 3 },
    { "paddedA", " 12 ", "18", "6", 2 },
    { "paddedADividesB", " 12 ", "24", " 12 ", 1 },
    { "exponentForm", "1E2", "75", "25", 3 },
    { "hexReadsAsItsValue", "&H12", "18", "&H12", 0 },
    { "hexConverts", "&H12", "12", "6", 2 },
    { "decimals", "0.3", "0.1", "0.1", 2 },
    { "decimalDivisor", "0.1", "0.25", "0.05", 3 },
    { "halves", "1.5", "2.5", "0.5", 3 },
    { "largeWholeNumbersRenderAnExponent", "3000000000000000", "1500000000000000", "1.5E+15", 1 },
    { "bothBeyondTheRange", "1E400", "1E500", "1E400", 0 },
    { "tenMillionPasses", "1", "10000000", "1", 9999999 },
    { "wholeAndDecimal", "3", "1.5", "1.5", 1 },
    { "onToWholeNumbers", "1.5E15", "4E14", "100000000000000", 6 }, // on to whole numbers once both render as digits
    { "exponentFormAndDigits", "1E15", "500000000000000", "500000000000000", 1 },
    { "longerThanAShortText", "0000000000000000000012", "18", "6", 2 }, // longer than a short text
    { "smallDecimals", "0.000001", "0.0000025", "5E-07", 3 },
};

TEST(Find, writesTheGreatestCommonDivisor)
{
    for (const auto& row : kFoundRows) {
        SCOPED_TRACE(label(row.name, row.a, row.b));
        const FindOutcome outcome = runFindAction(row.a, row.b);
        EXPECT_EQ(outcome.status, FindStatus::Found);
        EXPECT_EQ(outcome.text, row.r);
        EXPECT_EQ(outcome.passes, row.passes);
    }
}

struct FailureRow {
    const char* name;
    const char* a;
    const char* b;
    FindStatus status;
    ValueOrigin origin;
};

using enum ValueOrigin;
const FailureRow kFailureRows[] = {
    { "lettersAfterA", "12abc", "18", FindStatus::TypeMismatch, TextOfA },
    { "lettersOnlyInA", "abc", "5", FindStatus::TypeMismatch, TextOfA },
    { "emptyA", "", "5", FindStatus::TypeMismatch, TextOfA },
    { "bothLettersMinuendFirst", "5y", "x", FindStatus::TypeMismatch, TextOfA },
    { "spaceInsideA", "1 2", "18", FindStatus::TypeMismatch, TextOfA },
    { "commaInA", "2,5", "5", FindStatus::TypeMismatch, TextOfA },
    { "letterAfterB", "6", "12x", FindStatus::TypeMismatch, TextOfB },
    { "lettersAfterB", "18", "12abc", FindStatus::TypeMismatch, TextOfB },
    { "aBeyondTheRange", "1E400", "5", FindStatus::Overflow, TextOfA },
    { "bBeyondTheRange", "5", "-1E400", FindStatus::Overflow, TextOfB },
    { "zeroA", "0", "5", FindStatus::NotPositive, TextOfA },
    { "zeroB", "5", "0", FindStatus::NotPositive, TextOfB },
    { "negativeA", "-4", "6", FindStatus::NotPositive, TextOfA },
    { "bothNegative", "-4", "-6", FindStatus::NotPositive, TextOfB },
    { "oppositeExtremes", "-1.7E308", "1.7E308", FindStatus::NotPositive, TextOfA },
    // 16 significant digits read as 15: the difference reaches zero.
    { "sixteenDigitsMeetAtZero", "2.0000000000000004", "1.0000000000000002", FindStatus::TooManyDigits, None },
    // Ten thousand passes end one digit short of b's reading.
    { "tenThousandPassesOneDigitShort", "1000.0000322205051", "0.10000000322207823", FindStatus::TooManyDigits, None },
    { "aFarAboveB", "1E20", "1", FindStatus::TooFarApart, None },
    { "bFarAboveA", "1", "1E16", FindStatus::TooFarApart, None },
    { "extremesFarApart", "1E300", "1E-300", FindStatus::TooFarApart, None },
};

TEST(Find, reportsWhatWentWrongAndWhere)
{
    for (const auto& row : kFailureRows) {
        SCOPED_TRACE(label(row.name, row.a, row.b));
        const FindOutcome outcome = runFindAction(row.a, row.b);
        EXPECT_EQ(outcome.status, row.status);
        EXPECT_EQ(outcome.origin, row.origin);
        EXPECT_EQ(outcome.text, "");
    }
}

TEST(Find, keepsGoingWhileReadingsLagBehindTheNumbers)
{
    // 9E15 - 1 is exact, though it still reads as 9E+15: the loop is making
    // progress, so it must not be taken for one that never ends.
    const FindOutcome outcome = runFindAction("9E15", "1", {}, nullptr, 1000);
    EXPECT_EQ(outcome.status, FindStatus::Stopped);
    EXPECT_EQ(outcome.passes, 1000U);
}

// The action and the plain loop agree on the run (testsupport::checkAgainstNaive).
void expectSameAsNaive(std::string_view a, std::string_view b, std::uint64_t budget = kUnlimitedPasses)
{
    EXPECT_EQ(testsupport::checkAgainstNaive(a, b, budget).disagreement, "") << "in " << budget << " passes";
}

TEST(Find, agreesWithTheNaiveLoopOnEveryRow)
{
    for (const auto& row : kFoundRows) {
        SCOPED_TRACE(label(row.name, row.a, row.b));
        expectSameAsNaive(row.a, row.b);
    }
    for (const auto& row : kFailureRows) {
        SCOPED_TRACE(label(row.name, row.a, row.b));
        expectSameAsNaive(row.a, row.b);
    }
}

// Long runs on numbers take one integer subtraction a pass (SignificandRun,
// longrun.h). Each pair below drives such runs over one of their edges, and
// must give what the plain loop gives, pass for pass.
//
// The pairs that end were searched for so that a run of thousands of passes
// ends exactly on the reading of b: a difference off by one unit anywhere on the
// way shows in the result or the count. "f" is what b holds below the unit of
// a's first binade, in units: below one half, one half (a tie), above it.
struct PlainLoopRow {
    const char* name;
    const char* a;
    const char* b;
};

const PlainLoopRow kEndingRows[] = {
    { "fJustBelowHalfFrom512", "1000.0000000062028", "0.100000000000648" }, // a from 512 to 1024
    { "fHalfFrom512", "1000.0000000243926", "0.100000000002467" },
    { "fJustAboveHalfFrom512", "1000.0000000613272", "0.100000000006105" },
    { "fZero", "1000.00000009004", "0.100000000009004" },
    { "fOneUnit", "1000.0000000138698", "0.100000000001387" }, // f = 1/8192
    { "fAllButOneUnit", "1000.0000000536602", "0.100000000005366" }, // f = 8191/8192
    { "fJustBelowHalfFrom64", "100.00000000051045", "0.100000000000513" }, // a from 64 to 128
    { "fHalfFrom64", "100.00000000024555", "0.100000000000243" },
    { "fJustAboveHalfFrom64", "100.00000000152454", "0.100000000001522" },
    { "longRunOnBSide", "0.100000000002467", "1000.0000000243926" },
    { "exactDifferencesDownToAQuarter", "1024.25", "0.25" }, // landing on every power of two down to 0.25
    { "shortRunsOfOddDifferences", "0.06263335", "0.05287483" }, // short runs whose differences are no 8-digit decimals
    { "aMillionPassesThroughTwentyBinades", "0.000001", "1" }, // then short runs
    { "subnormalSubtrahend", "1.0000000000000464E-307", "1.0000000000000464E-310" },
    { "lowestNormalIntoSubnormals", "3.337610787760802E-308", "1E-310" },
    { "subnormalsOnly", "1E-320", "3E-321" },
    { "highestBinades", "1.7900000000027037E308", "1.00000000000151E304" },
    { "highBinades", "1.6000000000001972E303", "1.0000000000001601E300" },
    { "fromTheLargestDouble", "1.7976931348623157E308", "1E307" }, // from the largest double, which reads as infinity
};

TEST(Find, agreesWithTheNaiveLoopOnLongRunsThatEnd)
{
    // Far more passes than any of them needs, so that a wrong difference
    // fails the test instead of running for ever.
    constexpr std::uint64_t kBudget = 5'000'000;
    for (const auto& row : kEndingRows) {
        SCOPED_TRACE(label(row.name, row.a, row.b));
        expectSameAsNaive(row.a, row.b, kBudget);
        EXPECT_EQ(runFindAction(row.a, row.b, {}, nullptr, kBudget).status, FindStatus::Found);
    }
}

// Stopped by the budget, where the working values left must be the plain
// loop's to the bit: rows whose runs enter and leave the shortcut again and
// again, and edges no ending pair was found for.
struct BudgetRow {
    const char* name;
    const char* a;
    const char* b;
    std::uint64_t budget;
};

const BudgetRow kBudgetRows[] = {
    { "inAndOutOfTheShortcut", "0.7", "1", 20000 },
    { "smallAndLarge", "0.000001", "1000000.1", 20000 },
    { "stopTokenCheckedInsideARun", "0.1", "1000000", 300000 },
    { "bHalfAUnitOfA", "1", "1.1102230246251565E-16", 20000 }, // b half a unit of 1: a tie, then 1 unit below 1
    { "bJustAboveHalfAUnit", "1", "1.1102230246251568E-16", 20000 }, // just above half a unit: 1 unit a pass
    { "bJustBelowHalfAUnit", "1", "1.1102230246251564E-16", 20000 }, // just below
    { "unitAndAHalfOf2To53", "9007199254740992", "3", 20000 }, // 1.5 units of 2^53: a tie
    { "halfUnderALargeWhole", "1E15", "0.5", 20000 },
    // A difference of exactly a power of ten, and a unit either side in the 15th digit.
    { "differenceAPowerOfTen", "1.1", "0.1", 20000 },
    { "aUnitAboveIn15thDigit", "1.10000000000001", "0.1", 20000 },
    { "aUnitBelowIn15thDigit", "1.09999999999999", "0.1", 20000 },
    { "largeAndTenth", "1000000.1", "0.1", 20000 },
    { "fifteenthDigitAndTiny", "100.000000000001", "1E-12", 20000 },
    { "fifteenDigitDifferences", "1.00000000000001", "0.1", 20000 }, // differences of 15 and 16 digits
    { "sixteenDigitDifferences", "1.000000000000001", "0.1", 20000 },
    { "aTwiceB", "0.2", "0.1", 20000 }, // a twice b, and a unit either side
    { "aTwiceBLessAUnit", "0.2", "0.09999999999999999", 20000 },
    { "aTwiceBAndAUnit", "0.2", "0.10000000000000002", 20000 },
    { "aUnitAboveTwiceB", "0.200000000000001", "0.1", 20000 },
    { "aUnitBelowTwiceB", "0.199999999999999", "0.1", 20000 },
    { "subnormalSubtrahendLong", "1E-300", "1E-310", 20000 },
    { "highestBinadeLong", "1.7976931348623157E308", "1E300", 20000 },
};

TEST(Find, agreesWithTheNaiveLoopOnLongRunsUpToABudget)
{
    for (const auto& row : kBudgetRows) {
        SCOPED_TRACE(label(row.name, row.a, row.b));
        expectSameAsNaive(row.a, row.b, row.budget);
    }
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
    for (int i = 0; i < 20000; ++i) {
        const std::string a = randomText();
        const std::string b = randomText();
        ASSERT_EQ(testsupport::checkAgainstNaive(a, b, 5000).disagreement, "") << '"' << a << "\" / \"" << b << '"';
    }
}

TEST(Find, agreesWithTheNaiveLoopOnDecimals)
{
    std::mt19937_64 random(13);
    for (int i = 0; i < 2000; ++i) {
        // Floating-point noise makes most decimals run for ages, as the loop
        // is meant to; multiples of a short decimal mostly end.
        const char* const divisors[] = { "0.5", "0.25", "0.2", "0.1", "0.05", "1.5", "0.3" };
        const double divisor = std::stod(divisors[random() % std::size(divisors)]);
        const std::string a(formatNumber(divisor * static_cast<double>(1 + random() % 12)).view());
        const std::string b(formatNumber(divisor * static_cast<double>(1 + random() % 12)).view());
        ASSERT_EQ(testsupport::checkAgainstNaive(a, b, 5000).disagreement, "") << a << " / " << b;
    }
}

// A stop from another thread; the WebAssembly build runs one thread, and
// there the page stops a run by ending its worker.
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)

// Runs the action on a and b until another thread, once the first progress
// is published, asks it to stop.
FindOutcome stoppedFromAnotherThread(const char* a, const char* b, FindProgress& progress)
{
    StopSource source;
    StopSource finished;
    std::thread stopper([&] {
        while (progress.passes.load() == 0 && !finished.stopRequested())
            std::this_thread::sleep_for(1ms);
        source.requestStop();
    });
    FindOutcome outcome = runFindAction(a, b, source.token(), &progress);
    finished.requestStop();
    stopper.join();
    return outcome;
}

TEST(Find, stopsFromAnotherThreadOnWholeNumbers)
{
    FindProgress progress;
    const FindOutcome outcome = stoppedFromAnotherThread("1", "999999999999999", progress);
    EXPECT_EQ(outcome.status, FindStatus::Stopped);
    EXPECT_EQ(progress.passes.load(), outcome.passes);
    // The token is looked at only between checks, after the first progress.
    EXPECT_GE(outcome.passes, kPassesBetweenChecks);
    EXPECT_EQ(outcome.passes % kPassesBetweenChecks, 0U);
    EXPECT_EQ(progress.estimatedTotal.load(), 999999999999998U);
}

TEST(Find, stopsFromAnotherThreadOnDecimals)
{
    FindProgress progress;
    const FindOutcome outcome = stoppedFromAnotherThread("0.001", "99999999", progress);
    EXPECT_EQ(outcome.status, FindStatus::Stopped);
    EXPECT_EQ(progress.passes.load(), outcome.passes);
    EXPECT_GE(outcome.passes, kPassesBetweenChecks);
    EXPECT_EQ(outcome.passes % kPassesBetweenChecks, 0U);
    // A run on decimals cannot tell how long it will be.
    EXPECT_EQ(progress.estimatedTotal.load(), 0U);
}

#endif

struct PassBudgetRow {
    const char* name;
    const char* a;
    const char* b;
    std::uint64_t budget;
    FindStatus status;
    std::uint64_t passes;
};

const PassBudgetRow kPassBudgetRows[] = {
    { "wholeNumbers", "1", "1000000", 10, FindStatus::Stopped, 10 },
    { "wholeNumbersPastTheFirstCheck", "1", "1000000", 300000, FindStatus::Stopped, 300000 },
    { "wholeNumbersLastPassSpendsIt", "1", "1000000", 999999, FindStatus::Stopped, 999999 },
    { "wholeNumbersEndWithin", "1", "1000000", 1000000, FindStatus::Found, 999999 },
    { "decimals", "0.5", "1000", 7, FindStatus::Stopped, 7 },
    { "decimalsEndWithin", "0.5", "0.25", 5, FindStatus::Found, 1 },
    { "wholeNumbersOnePassBeforeAnyCheck", "1", "1000000", 0, FindStatus::Stopped, 1 },
    { "decimalsOnePassBeforeAnyCheck", "0.5", "1000", 0, FindStatus::Stopped, 1 },
};

TEST(Find, keepsToItsPassBudget)
{
    for (const auto& row : kPassBudgetRows) {
        SCOPED_TRACE(label(row.name, row.a, row.b));
        const FindOutcome outcome = runFindAction(row.a, row.b, {}, nullptr, row.budget);
        EXPECT_EQ(outcome.status, row.status);
        EXPECT_EQ(outcome.passes, row.passes);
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

// Stopped inside long and short runs, on whole numbers and on others.
const BudgetRow kStoppedRows[] = {
    { "aNeverReplacedKeepsItsText", "06", "18", 1 }, // the result is a's own text "06"
    { "bKeptAReplaced", "18", "06", 1 }, // the result is "6"
    { "insideALongRunOnBSide", "1", "1000000", 300000 },
    { "insideALongRunOnASide", "1000000", "1", 17 },
    { "insideAShortRun", "1071", "462", 3 },
    { "justAfterAShortRun", "1071", "462", 4 },
    { "decimalsInsideTheirFirstRun", "0.5", "1000", 7 },
    { "insideARunOnSignificands", "1000", "0.25", 1000 },
    { "betweenTwoRuns", "1024.25", "0.25", 9 },
    { "insideAMillionPassesThroughTwentyBinades", "0.000001", "1", 12345 },
};

TEST(Find, takesUpAStoppedRunWhereItStopped)
{
    // Taken up again, a stopped run ends as one unbroken run does: the same
    // end, text and count.
    for (const auto& row : kStoppedRows) {
        SCOPED_TRACE(label(row.name, row.a, row.b));
        const FindOutcome whole = runFindAction(row.a, row.b);
        FindValues values { DynamicValue(std::string_view(row.a)), DynamicValue(std::string_view(row.b)) };
        const FindOutcome first = continueFindAction(values, {}, nullptr, row.budget);
        ASSERT_EQ(first.status, FindStatus::Stopped);
        const FindOutcome rest = continueFindAction(values);
        EXPECT_EQ(rest.status, whole.status);
        EXPECT_EQ(rest.text, whole.text);
        EXPECT_EQ(rest.origin, whole.origin);
        EXPECT_EQ(first.passes + rest.passes, whole.passes);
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
    checkEachExample("findaction.h", "countPasses", 5U, 2U, 1U, [](const HeaderExample& example) {
        EXPECT_EQ(countPasses(numberItem<std::uint64_t>(example.arguments[0]),
                              numberItem<std::uint64_t>(example.arguments[1])),
                  numberItem<std::uint64_t>(example.results[0]));
    });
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

// --- long runs, one integer subtraction a pass ------------------------------

TEST(SignificandRun, headerExamples)
{
    // Two results, the passes and the minuend they leave, or "none".
    checkEachExample("longrun.h", "SignificandRun", 9U, 2U, testsupport::kAnyNumber, [](const HeaderExample& example) {
        auto run
            = SignificandRun::of(numberItem<double>(example.arguments[0]), numberItem<double>(example.arguments[1]));
        if (example.results == std::vector<std::string> { "none" }) {
            EXPECT_FALSE(run);
            return;
        }
        ASSERT_EQ(example.results.size(), 2U);
        // Not ASSERT_TRUE: the optional's checker sees through an if, not through the macro.
        if (!run) {
            ADD_FAILURE() << "no run";
            return;
        }
        EXPECT_EQ(run->subtract(10000), numberItem<std::uint64_t>(example.results[0]));
        EXPECT_EQ(run->minuend(), numberItem<double>(example.results[1]));
    });
}

// The run on x and y, up to `limit` passes, must leave the very double that
// as many subtractions of y leave, and each of its passes must be one the loop
// makes: x reading greater than y before it. Readings only grow with x, so
// the last pass is the one to check. Returns the passes made.
std::uint64_t expectSameAsSubtracting(double x, double y, std::uint64_t limit)
{
    auto run = SignificandRun::of(x, y);
    if (!run)
        return 0;
    const std::uint64_t passes = run->subtract(limit);
    EXPECT_LE(passes, limit);
    double expected = x;
    for (std::uint64_t i = 0; i < passes; ++i) {
        if (i + 1 == passes) {
            EXPECT_GT(roundTo15Digits(expected), roundTo15Digits(y)) << x << " - " << y << " at pass " << i;
        }
        expected -= y;
    }
    EXPECT_EQ(bitCast<std::uint64_t>(run->minuend()), bitCast<std::uint64_t>(expected))
        << std::hexfloat << x << " - " << passes << " × " << y;
    return passes;
}

TEST(SignificandRun, endsOnTheLowestSignificandOfItsBinade)
{
    // x = M·2^e with M a few units past 4k steps above 2^52, so that a run ends
    // right at its binade's floor; y has `shift` bits below x's unit, holding a
    // fraction f of it just below, at and above a quarter, a half and so on:
    // there a difference under 2^p would round on the finer grid below.
    using U = std::uint64_t;
    constexpr U kFloor = U { 1 } << 52;
    U passes = 0;
    for (const int e : { -1074, -52, 0, 971 }) {
        for (const unsigned shift : { 0U, 1U, 2U, 3U, 13U, 52U, 53U }) {
            const U one = U { 1 } << shift;
            const U rests[] = {
                one / 4 - 1, one / 4, one / 4 + 1, one * 3 / 8, one / 2 - 1, one / 2, one / 2 + 1, one * 3 / 4, one - 1,
                0,           1
            };
            for (const U rest : rests) {
                for (const U q : { U { 1 }, U { 3 }, U { 1000 }, (U { 1 } << 20) + 1 }) {
                    const U yUnits = (q << shift) + rest % one;
                    if (yUnits >= 2 * kFloor)
                        continue;
                    const double y = std::ldexp(static_cast<double>(yUnits), e - static_cast<int>(shift));
                    const U c = (yUnits + one / 2) >> shift;
                    for (const U k : { U { 1 }, U { 2 }, U { 7 } }) {
                        for (const U j : { U { 0 }, U { 1 }, U { 2 }, c - 1, c, c + 1 }) {
                            const U m = kFloor + 4 * k * c + j;
                            if (m < 2 * kFloor)
                                passes += expectSameAsSubtracting(std::ldexp(static_cast<double>(m), e), y, 1000);
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(passes, 10000U); // the runs were really made
}

TEST(SignificandRun, givesWhatSubtractingGivesForAnyPair)
{
    // Any minuend, and a subtrahend from 5 to 2^40 times smaller with random
    // low bits, over the whole range of exponents.
    std::mt19937_64 random(37);
    std::uint64_t passes = 0;
    for (int i = 0; i < 20000; ++i) {
        const auto x = bitCast<double>(random() >> 1);
        const double ratio
            = std::ldexp(5.0 + static_cast<double>(random() % 1000) / 100, static_cast<int>(random() % 38));
        const auto y = bitCast<double>(bitCast<std::uint64_t>(x / ratio) ^ (random() % 1024));
        if (std::isfinite(x) && y > 0 && y < x)
            passes += expectSameAsSubtracting(x, y, 1 + random() % 2000);
    }
    EXPECT_GT(passes, 1000000U);
}

TEST(SignificandRun, leavesTiesAndTooSmallSubtrahendsToThePlainPasses)
{
    // Half a unit of 1 and 1000, and just under: the subtraction rounds to
    // even, or changes nothing.
    const double rows[][2] = {
        { 1, 0x1p-53 }, { 1, 0x1.fffffffffffffp-54 }, { 1000, 0x1p-44 }, { 1000, 0x1.8p-43 }, { 1000, 0x1p-45 },
    };
    for (const auto& [x, y] : rows)
        EXPECT_FALSE(SignificandRun::of(x, y)) << x << " - " << y;
}

} // namespace
