#include "chunkedfind.h"
#include "headerexamples.h"

#include <gtest/gtest.h>

#include <string>

using namespace zolk;
using zolk::testsupport::headerExamples;
using zolk::testsupport::numberItem;

TEST(NextChunk, headerExamples)
{
    const auto examples = headerExamples("chunkedfind.h", "nextChunk");
    ASSERT_EQ(examples.size(), 5U);
    for (const auto& example : examples) {
        SCOPED_TRACE(example.line);
        ASSERT_EQ(example.arguments.size(), 2U);
        ASSERT_EQ(example.results.size(), 1U);
        EXPECT_EQ(
            form::nextChunk(numberItem<std::uint64_t>(example.arguments[0]), numberItem<double>(example.arguments[1])),
            numberItem<std::uint64_t>(example.results[0]));
    }
}

struct PairRow {
    const char* a;
    const char* b;
};

// Found and failed runs, short and long, on whole numbers, decimals and texts.
const PairRow kPairRows[] = {
    { "12", "18" },
    { "4", "12" },
    { "1", "100" },
    { "12abc", "12" },
    { "12abc", "18" },
    { "abc", "5" },
    { "0", "5" },
    { "1E20", "1" },
    { "0.1", "0.25" },
    { "3", "1.5" },
    { "1.5E15", "4E14" },
    { "1", "100001" },
    { "0.000001", "0.0000025" },
    { "1E400", "5" },
    { "", "" },
    { "7", "7" },
    { "&H12", "12" },
    { "100001", "1" },
};

// Whatever the chunks, a run ends as the whole run does: the same status,
// result, origin and passes.
TEST(ChunkedFind, endsAsTheWholeRun)
{
    for (const PairRow& row : kPairRows) {
        const FindOutcome whole = runFindAction(row.a, row.b);
        for (const std::uint64_t chunk : { std::uint64_t { 1 }, std::uint64_t { 7 }, kPassesBetweenChecks + 3 }) {
            SCOPED_TRACE(std::string(row.a) + " " + row.b + ", chunks of " + std::to_string(chunk));
            form::ChunkedFind find(row.a, row.b);
            std::optional<FindOutcome> outcome;
            std::uint64_t chunks = 0;
            while (!(outcome = find.run(chunk)))
                ++chunks;
            EXPECT_EQ(outcome->status, whole.status);
            EXPECT_EQ(outcome->text, whole.text);
            EXPECT_EQ(outcome->origin, whole.origin);
            EXPECT_EQ(outcome->passes, whole.passes);
            EXPECT_GE(chunks + 1, whole.passes / chunk); // it did go in chunks
        }
    }
}

// The fraction done only grows, from 0 towards 1, once the run knows its length.
TEST(ChunkedFind, fractionDoneGrows)
{
    // Chunks longer than the action's checks: it estimates its length after one.
    form::ChunkedFind find("1", "10000001");
    double last = 0;
    int known = 0;
    while (!find.run(2 * kPassesBetweenChecks)) {
        const std::optional<double> fraction = find.fractionDone();
        if (!fraction)
            continue;
        ++known;
        EXPECT_GE(*fraction, last);
        EXPECT_LE(*fraction, 1.0);
        last = *fraction;
    }
    EXPECT_GE(known, 15); // 10^7 passes, about 19 chunks
    EXPECT_GT(last, 0.9);
}
