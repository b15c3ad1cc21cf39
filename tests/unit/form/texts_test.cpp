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
    ASSERT_GE(examples.size(), 3U);
    for (const auto& [input, expected] : examples) {
        const std::size_t bar = input.find(" | ");
        ASSERT_NE(bar, std::string::npos) << input;
        EXPECT_EQ(text::filledIn(input.substr(0, bar), input.substr(bar + 3)), expected) << input;
    }
}

TEST(PercentText, headerExamples)
{
    const auto examples = zolk::testsupport::headerExamples("texts.h", "percentText");
    ASSERT_GE(examples.size(), 4U);
    for (const auto& [input, expected] : examples) {
        std::string french = expected;
        french.replace(french.find(' '), 1, "\u00a0"); // the comment shows the no-break space as a space
        EXPECT_EQ(text::percentText(std::stod(input)), french) << input;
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
