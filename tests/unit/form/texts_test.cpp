/*
 * Checks text::filledIn and text::percentText against each example listed under its heading in
 * texts.h, so the examples there must stay true.
 */
#include "headerexamples.h"
#include "texts.h"

#include <gtest/gtest.h>

#include <string>

using namespace zolk::form;
using zolk::testsupport::checkEachExample;
using zolk::testsupport::HeaderExample;

namespace {

TEST(FilledIn, headerExamples)
{
    checkEachExample("texts.h", "filledIn", 3U, 2U, 1U, [](const HeaderExample& example) {
        EXPECT_EQ(text::filledIn(example.arguments[0], example.arguments[1]), example.results[0]);
    });
}

TEST(PercentText, headerExamples)
{
    checkEachExample("texts.h", "percentText", 4U, 1U, 1U, [](const HeaderExample& example) {
        // The argument comes through numberItem<double>, which throws unless the whole item is a
        // number.
        EXPECT_EQ(text::percentText(zolk::testsupport::numberItem<double>(example.arguments[0])), example.results[0]);
    });
}

} // namespace
