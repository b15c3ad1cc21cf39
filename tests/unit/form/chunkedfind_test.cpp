#include "chunkedfind.h"
#include "headerexamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

using namespace zolk;
using zolk::testsupport::checkEachExample;
using zolk::testsupport::HeaderExample;
using zolk::testsupport::numberItem;

TEST(NextChunk, headerExamples)
{
    checkEachExample("chunkedfind.h", "nextChunk", 5U, 2U, 1U, [](const HeaderExample& example) {
        EXPECT_EQ(
            form::nextChunk(numberItem<std::uint64_t>(example.arguments[0]), numberItem<double>(example.arguments[1])),
            numberItem<std::uint64_t>(example.results[0]));
    });
}

struct PairRow {
    const char* name;
    const char* a;
    const char* b;
};

// Found and failed runs, short and long, on whole numbers, decimals and texts.
const PairRow kPairRows[] = {
    { "whole numbers", "12", "18" },
    { "a divides b", "4", "12" },
    { "99 passes", "1", "100" },
    { "letters after a, found", "12abc", "12" },
    { "letters after a, refused", "12abc", "18" },
    { "a word", "abc", "5" },
    { "zero", "0", "5" },
    { "too far apart", "1E20", "1" },
    { "decimals", "0.1", "0.25" },
    { "a decimal b", "3", "1.5" },
    { "large decimals", "1.5E15", "4E14" },
    { "100000 passes", "1", "100001" },
    { "small decimals", "0.000001", "0.0000025" },
    { "overflow", "1E400", "5" },
    { "empty texts", "", "" },
    { "equal numbers", "7", "7" },
    { "hexadecimal", "&H12", "12" },
    { "100000 passes, a the larger", "100001", "1" },
};

// Whatever the chunks, a run ends as the whole run does: the same status,
// result, origin and passes, in as many calls as its passes fill chunks.
TEST(ChunkedFind, endsAsTheWholeRun)
{
    for (const PairRow& row : kPairRows) {
        const FindOutcome whole = runFindAction(row.a, row.b);
        for (const std::uint64_t chunk : { std::uint64_t { 1 }, std::uint64_t { 7 }, kPassesBetweenChecks + 3 }) {
            SCOPED_TRACE(std::string(row.name) + ", chunks of " + std::to_string(chunk));
            form::ChunkedFind find(row.a, row.b);
            std::optional<FindOutcome> outcome;
            std::uint64_t calls = 0;
            while (!outcome) {
                outcome = find.run(chunk);
                ++calls;
            }
            EXPECT_EQ(outcome->status, whole.status);
            EXPECT_EQ(outcome->text, whole.text);
            EXPECT_EQ(outcome->origin, whole.origin);
            EXPECT_EQ(outcome->passes, whole.passes);
            // Every call but the last makes a whole chunk, and the last makes
            // the rest, or nothing when the passes fill the chunks exactly and
            // the run learns only then that it has ended.
            const std::uint64_t filled = whole.passes / chunk;
            const std::uint64_t fewest = std::max<std::uint64_t>(1, filled + (whole.passes % chunk != 0 ? 1 : 0));
            EXPECT_GE(calls, fewest);
            EXPECT_LE(calls, filled + 1);
        }
    }
}

// Once the run knows its length, the fraction done is the passes made against
// those of the whole run: "1" and "10000001" make 10^7 passes of 1 each,
// which the action counts exactly, whole numbers as they are, at its first
// check. Both sides divide the same two whole numbers: equal to the bit.
TEST(ChunkedFind, fractionDoneIsThePassesMadeOfTheWholeRun)
{
    constexpr std::uint64_t kWhole = 10'000'000;
    // Chunks longer than the action's checks: it knows its length after one.
    constexpr std::uint64_t kChunk = 2 * kPassesBetweenChecks;
    form::ChunkedFind find("1", "10000001");
    EXPECT_FALSE(find.fractionDone()) << "before any chunk";
    std::uint64_t chunks = 0;
    std::optional<FindOutcome> outcome;
    while (!(outcome = find.run(kChunk))) {
        ++chunks;
        const std::optional<double> fraction = find.fractionDone();
        ASSERT_TRUE(fraction) << "after chunk " << chunks;
        EXPECT_EQ(*fraction, static_cast<double>(chunks * kChunk) / static_cast<double>(kWhole))
            << "after chunk " << chunks;
    }
    EXPECT_EQ(outcome->passes, kWhole);
    EXPECT_EQ(chunks, kWhole / kChunk); // 19 whole chunks, then the rest
}
