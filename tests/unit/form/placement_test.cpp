#include "headerexamples.h"
#include "placement.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace zolk::form;

namespace {

// A 1920x1040 work area under a 40-pixel panel, and a window 300x100 whose
// client area starts 30 pixels below its top.
constexpr PixelRect kWorkArea { 0, 40, 1920, 1040 };
constexpr PixelSize kDialog { 400, 120 };

struct PlaceRow {
    const char* name = nullptr;
    PixelRect window {};
    int dpi = 0;
    int left = 0;
    int top = 0;
};

TEST(ProgressWindowPlace, belowTheWindowKeptOnScreen)
{
    const PlaceRow rows[] = {
        { "centred below, 8 pixels apart", { 800, 400, 300, 100 }, 96, 750, 508 },
        { "the gap grows with the density", { 800, 400, 300, 100 }, 192, 750, 516 },
        { "kept off the left edge", { -100, 400, 300, 100 }, 96, 0, 508 },
        { "kept off the right edge", { 1800, 400, 300, 100 }, 96, 1520, 508 },
        { "no room below: over the client area", { 800, 900, 300, 100 }, 96, 750, 930 },
        { "no room below nor over the client area: above", { 800, 960, 300, 100 }, 96, 750, 832 },
        { "no room anywhere: kept on screen", { 0, 40, 1920, 1040 }, 96, 760, 70 },
        { "a window above the work area", { 800, -200, 300, 100 }, 96, 750, 40 },
    };
    for (const auto& row : rows) {
        const PixelRect place = progressWindowPlace(kWorkArea, row.window, row.window.top + 30, kDialog, row.dpi);
        EXPECT_EQ(place.left, row.left) << row.name;
        EXPECT_EQ(place.top, row.top) << row.name;
        EXPECT_EQ(place.width, kDialog.width) << row.name;
        EXPECT_EQ(place.height, kDialog.height) << row.name;
    }
}

TEST(ProgressWindowPlace, neverOverTheTitleBarWhileItFits)
{
    for (int top = 40; top + 100 <= 1080; top += 7) {
        const PixelRect window { 800, top, 300, 100 };
        const PixelRect place = progressWindowPlace(kWorkArea, window, top + 30, kDialog, 96);
        const bool clearOfTitleBar = place.top >= top + 30;
        EXPECT_TRUE(clearOfTitleBar || place.top + place.height <= top) << "window at " << top;
        EXPECT_GE(place.top, kWorkArea.top) << "window at " << top;
        EXPECT_LE(place.top + place.height, kWorkArea.top + kWorkArea.height) << "window at " << top;
    }
}

TEST(Form1Place, headerExamples)
{
    const auto examples = zolk::testsupport::headerExamples("placement.h", "form1Place");
    ASSERT_GE(examples.size(), 4U);
    for (const auto& [input, expected] : examples) {
        std::istringstream words(input);
        PixelRect area;
        PixelSize window;
        char by = 0;
        words >> area.left >> area.top >> area.width >> area.height >> window.width >> by >> window.height;
        ASSERT_EQ(by, 'x') << input;
        const PixelRect place = form1Place(area, window);
        std::ostringstream corner;
        corner << place.left << ' ' << place.top;
        EXPECT_EQ(corner.str(), expected) << input;
        EXPECT_EQ(place.width, window.width) << input;
        EXPECT_EQ(place.height, window.height) << input;
    }
}

TEST(ProgressContentWidth, headerExamples)
{
    const auto examples = zolk::testsupport::headerExamples("placement.h", "progressContentWidth");
    ASSERT_GE(examples.size(), 3U);
    for (const auto& [input, expected] : examples) {
        std::istringstream widths(input);
        int title = 0;
        int line = 0;
        widths >> title >> line;
        EXPECT_EQ(progressContentWidth(title, line), std::stoi(expected)) << input;
    }
}

} // namespace
