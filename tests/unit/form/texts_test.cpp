#include "headerexamples.h"
#include "layout.h"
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

struct CaptionRow {
    const char* name;
    ControlIndex control;
    std::string_view text;
    std::string_view accessibleName;
};

// The window shows the texts the one list of texts gives.
TEST(Texts, theControlsShowTheListedTexts)
{
    const CaptionRow rows[] = {
        { "r", ControlR, "Résultat", "Résultat" },
        { "Trouver", ControlTrouver, "&Trouver", "Trouver" },
        { "b", ControlB, "ZOLK 2", "Second nombre" },
        { "a", ControlA, "ZOLK 1", "Premier nombre" },
        { "Label1", ControlLabel1, "Le ZOLK est :", "Le ZOLK est :" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(kControls.at(row.control).text, row.text);
        EXPECT_EQ(kControls.at(row.control).accessibleName, row.accessibleName);
    }
    EXPECT_EQ(text::kWindowTitle, "Calcul de ZOLK");
}

} // namespace
