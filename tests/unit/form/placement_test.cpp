/*
 * Tests for window placement. progressWindowPlace puts a 400x120 progress dialog near the form
 * window, inside the work area. form1Place, progressContentWidth and messageMaxWidth are checked
 * against the examples in placement.h. progressWindowLayout lays out the progress text line, bar,
 * figure and button for a given dpi, and the tests compare every resulting box.
 */
#include "headerexamples.h"
#include "placement.h"

#include <gtest/gtest.h>

#include <array>

using namespace zolk::form;
using zolk::testsupport::checkEachExample;
using zolk::testsupport::HeaderExample;
using zolk::testsupport::numberItem;
using zolk::testsupport::sizeItem;

namespace {

// A 1920x1040 work area under a 40-pixel panel, and a window 300x100 whose
// client area starts 30 pixels below its top.
constexpr PixelRect kWorkArea { 0, 40, 1920, 1040 };
// The progress dialog's size. Every placement must keep it unchanged.
constexpr PixelSize kDialog { 400, 120 };

// window is the form's frame, and left and top are the dialog's expected origin.
struct PlaceRow {
    const char* name = nullptr;
    PixelRect window {};
    int dpi = 0;
    int left = 0;
    int top = 0;
};

TEST(ProgressWindowPlace, belowTheWindowKeptOnScreen)
{
    // In the first row the dialog is centred: 800+150-200 = 750, and its top is 400+100+8 = 508;
    // at 192 dpi the gap is 16, giving 516. The work area ends at 1080. At top 900, 1008+120
    // passes 1080, so the dialog moves to the client top, 930. At 960 that fails too (990+120), so
    // it goes above: 960-8-120 = 832. Clamps give left 0 and 1920-400 = 1520.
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
        // The client top is passed as the window top plus 30, matching the title bar described
        // above.
        const PixelRect place = progressWindowPlace(kWorkArea, row.window, row.window.top + 30, kDialog, row.dpi);
        EXPECT_EQ(place.left, row.left) << row.name;
        EXPECT_EQ(place.top, row.top) << row.name;
        EXPECT_EQ(place.width, kDialog.width) << row.name;
        EXPECT_EQ(place.height, kDialog.height) << row.name;
    }
}

TEST(ProgressWindowPlace, neverOverTheTitleBarWhileItFits)
{
    // The window steps down from the work area's top by 7 pixels while it still fits. Each dialog
    // must sit at or below the client top, or wholly above the window, and inside the work area
    // vertically.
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
    // Four numbers give the area, and a size follows. The results are left and top, and the size
    // must come back unchanged.
    checkEachExample("placement.h", "form1Place", 6U, 5U, 2U, [](const HeaderExample& example) {
        const auto& arguments = example.arguments;
        const PixelRect area { numberItem<int>(arguments[0]), numberItem<int>(arguments[1]),
                               numberItem<int>(arguments[2]), numberItem<int>(arguments[3]) };
        const auto size = sizeItem(arguments[4]);
        const PixelRect place = form1Place(area, { size.width, size.height });
        EXPECT_EQ(place.left, numberItem<int>(example.results[0]));
        EXPECT_EQ(place.top, numberItem<int>(example.results[1]));
        EXPECT_EQ(place.width, size.width);
        EXPECT_EQ(place.height, size.height);
    });
}

TEST(ProgressContentWidth, headerExamples)
{
    checkEachExample("placement.h", "progressContentWidth", 3U, 2U, 1U, [](const HeaderExample& example) {
        // Two integers go in and one width comes out, exactly as the header example gives it.
        EXPECT_EQ(progressContentWidth(numberItem<int>(example.arguments[0]), numberItem<int>(example.arguments[1])),
                  numberItem<int>(example.results[0]));
    });
}

TEST(MessageMaxWidth, headerExamples)
{
    checkEachExample("placement.h", "messageMaxWidth", 3U, 1U, 1U, [](const HeaderExample& example) {
        // One integer goes in and one width comes out, exactly as the header example gives it.
        EXPECT_EQ(messageMaxWidth(numberItem<int>(example.arguments[0])), numberItem<int>(example.results[0]));
    });
}

using Box = std::array<int, 4>; // left, top, width, height

Box boxOf(const PixelRect& rect)
{
    // As an array, a box is compared and printed in one expectation, with all four values.
    return { rect.left, rect.top, rect.width, rect.height };
}

// line is the text line's measured size, and titleWidth and figureWidth are measured text widths.
// The four Box fields and client are the expected layout.
struct LayoutRow {
    const char* name = nullptr;
    int dpi = 0;
    PixelSize line;
    int titleWidth = 0;
    int figureWidth = 0;
    PixelSize button; // as the button measures its caption
    Box lineBox {};
    Box bar {};
    Box figure {};
    Box buttonBox {};
    PixelSize client;
};

TEST(ProgressWindowLayout, lineBarWithFigureThenButton)
{
    // In every row, the line, the bar's figure and the button end at the same right edge, and the
    // client adds one margin past it. In the first row the margin is 11: the line ends at 11+150 =
    // 161, the figure at 131+30, the button at 86+75. The client is 161+11 = 172 wide and 57+28+11
    // = 96 tall. The margin is 17 at 144 dpi and 22 at 192.
    const LayoutRow rows[] = {
        { "96 dpi, a standard button",
          96,
          { 100, 16 },
          50,
          30,
          { 60, 20 },
          { 11, 11, 150, 16 },
          { 11, 34, 113, 15 },
          { 131, 34, 30, 16 },
          { 86, 57, 75, 28 },
          { 172, 96 } },
        { "96 dpi, a wide caption",
          96,
          { 200, 13 },
          20,
          30,
          { 90, 21 },
          { 11, 11, 200, 13 },
          { 11, 31, 163, 15 },
          { 181, 32, 30, 13 },
          { 121, 53, 90, 23 },
          { 222, 87 } },
        { "144 dpi, rounded up",
          144,
          { 150, 24 },
          40,
          45,
          { 90, 30 },
          { 17, 17, 150, 24 },
          { 17, 52, 94, 23 },
          { 122, 52, 45, 24 },
          { 54, 87, 113, 42 },
          { 184, 146 } },
        { "192 dpi",
          192,
          { 200, 32 },
          100,
          60,
          { 120, 40 },
          { 22, 22, 300, 32 },
          { 22, 69, 226, 30 },
          { 262, 68, 60, 32 },
          { 172, 114, 150, 56 },
          { 344, 192 } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ProgressLayout layout
            = progressWindowLayout(row.line, row.titleWidth, row.figureWidth, row.button, row.dpi);
        EXPECT_EQ(boxOf(layout.line), row.lineBox);
        EXPECT_EQ(boxOf(layout.bar), row.bar);
        EXPECT_EQ(boxOf(layout.figure), row.figure);
        EXPECT_EQ(boxOf(layout.button), row.buttonBox);
        EXPECT_EQ(layout.client.width, row.client.width);
        EXPECT_EQ(layout.client.height, row.client.height);
    }
}

} // namespace
