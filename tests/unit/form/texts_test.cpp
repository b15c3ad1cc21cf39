#include "headerexamples.h"
#include "texts.h"

#include <gtest/gtest.h>

#include <string>

using namespace zolk::form;

namespace {

TEST(FilledIn, headerExamples)
{
    const auto examples = zolk::testsupport::headerExamples("texts.h", "filledIn");
    ASSERT_EQ(examples.size(), 3U);
    for (const auto& example : examples) {
        SCOPED_TRACE(example.line);
        ASSERT_EQ(example.arguments.size(), 2U);
        ASSERT_EQ(example.results.size(), 1U);
        EXPECT_EQ(text::filledIn(example.arguments[0], example.arguments[1]), example.results[0]);
    }
}

TEST(PercentText, headerExamples)
{
    const auto examples = zolk::testsupport::headerExamples("texts.h", "percentText");
    ASSERT_EQ(examples.size(), 4U);
    for (const auto& example : examples) {
        SCOPED_TRACE(example.line);
        ASSERT_EQ(example.arguments.size(), 1U);
        ASSERT_EQ(example.results.size(), 1U);
        EXPECT_EQ(text::percentText(zolk::testsupport::numberItem<double>(example.arguments[0])), example.results[0]);
    }
}

} // namespace
