/*
 * Tests the form's fixed layout in twips and its conversion to pixels. Part of it checks
 * pixelsPerTwip against the examples in layout.h, and part checks tab and focus order. It also
 * checks that the twip boxes fit the client area in two ordered rows without overlapping, and that
 * rounding to pixels keeps them apart at every density from 72 to 480 dpi. The last tests check
 * that the scale grows to fit the control needing the most room, and that controlPlace sizes
 * labels by their caption.
 */
#include "controlexamples.h"
#include "headerexamples.h"
#include "layout.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace zolk::form;
using zolk::testsupport::checkEachExample;
using zolk::testsupport::HeaderExample;
using zolk::testsupport::kAnyNumber;
using zolk::testsupport::neededFromArguments;
using zolk::testsupport::numberItem;
using zolk::testsupport::overlap;

namespace {

// left + width is one past the last pixel, so a box may end exactly at the client's width or
// height.
bool inside(const PixelRect& box, const PixelSize& client)
{
    return box.left >= 0 && box.top >= 0 && box.left + box.width <= client.width
        && box.top + box.height <= client.height;
}

TEST(Layout, headerExamples)
{
    checkEachExample("layout.h", "pixelsPerTwip", 7U, kAnyNumber, 1U, [](const HeaderExample& example) {
        const std::vector<std::string>& arguments = example.arguments;
        // The dpi, then a name and a size for each control that needs room.
        const auto needed = neededFromArguments(arguments, 1);
        const auto expected = numberItem<double>(example.results[0]);
        // The header gives six significant digits.
        EXPECT_NEAR(pixelsPerTwip(numberItem<int>(arguments[0]), needed), expected, expected * 1e-5);
    });
}

TEST(Layout, tabOrderIsABTrouverLabelR)
{
    // The label keeps its place in the tab order, between Trouver and r.
    EXPECT_EQ(tabOrder(), (std::array { ControlA, ControlB, ControlTrouver, ControlLabel1, ControlR }));
}

TEST(Layout, focusGoesABTrouverR)
{
    // The label takes no focus, so focus moves through only four controls.
    EXPECT_EQ(focusOrder(), (std::array { ControlA, ControlB, ControlTrouver, ControlR }));
}

TEST(Layout, controlsFitTheClientAreaAndNeverOverlap)
{
    for (std::size_t i = 0; i < ControlCount; ++i) {
        const TwipRect& one = kControls.at(i).twips;
        EXPECT_TRUE(one.left >= 0 && one.top >= 0 && one.left + one.width <= kClientWidthTwips
                    && one.top + one.height <= kClientHeightTwips)
            << kControls.at(i).name;
        // Starting j at i + 1 checks each pair once; edges that only touch do not count as
        // overlap.
        for (std::size_t j = i + 1; j < ControlCount; ++j)
            EXPECT_FALSE(overlap(one, kControls.at(j).twips)) << kControls.at(i).name << " " << kControls.at(j).name;
    }
}

TEST(Layout, twoRowsLeftToRight)
{
    const auto& twips = [](ControlIndex index) { return kControls.at(index).twips; };
    EXPECT_LT(twips(ControlA).left, twips(ControlB).left);
    EXPECT_LT(twips(ControlB).left, twips(ControlTrouver).left);
    EXPECT_LT(twips(ControlLabel1).left, twips(ControlR).left);
    // Every box in the top row must end at or above the top of every box in the bottom row.
    for (const ControlIndex top : { ControlA, ControlB, ControlTrouver })
        for (const ControlIndex bottom : { ControlLabel1, ControlR })
            EXPECT_LE(twips(top).top + twips(top).height, twips(bottom).top);
}

// Rounding each edge keeps neighbours apart and inside the window at any density.
TEST(Layout, pixelsKeepTheGridWholeAtEveryScale)
{
    for (int dpi = 72; dpi <= 480; dpi += 3) {
        // With no control needing room, the scale comes from the dpi alone.
        const double scale = pixelsPerTwip(dpi, std::array<PixelSize, ControlCount> {});
        const PixelSize client = clientPixels(scale);
        for (std::size_t i = 0; i < ControlCount; ++i) {
            const PixelRect one = toPixels(kControls.at(i).twips, scale);
            EXPECT_TRUE(inside(one, client)) << kControls.at(i).name << " at " << dpi;
            // No control rounds away to nothing.
            EXPECT_GT(one.width, 0);
            for (std::size_t j = i + 1; j < ControlCount; ++j) {
                const PixelRect other = toPixels(kControls.at(j).twips, scale);
                EXPECT_FALSE(overlap(one, other))
                    << kControls.at(i).name << " " << kControls.at(j).name << " at " << dpi;
            }
        }
    }
}

TEST(Layout, scalesUpForTheNeediestControlOnly)
{
    std::array<PixelSize, ControlCount> needed {};
    // At 96 dpi the scale would be 96 / 1440, about 0.067 pixels per twip, giving a about 73
    // pixels. a needs 200, so the scale becomes 200 / 1095, about 0.183. Trouver's 90 pixels need
    // less than that.
    needed[ControlA] = { 200, 19 }; // a needs far more than its 1095 twips
    needed[ControlTrouver] = { 90, 25 };
    const double scale = pixelsPerTwip(96, needed);
    EXPECT_DOUBLE_EQ(scale, 200.0 / 1095);
    // 199 allows rounding to land one pixel short.
    EXPECT_GE(toPixels(kControls[ControlA].twips, scale).width, 199);
}

struct PlaceRow {
    const char* name = nullptr;
    ControlKind kind = ControlKind::TextField;
    PixelSize needed;
    PixelRect place;
};

TEST(ControlPlace, aLabelTakesItsCaptionsSizeAndTheRestTheirBox)
{
    const PixelRect box { 52, 43, 68, 13 };
    // The box's right edge is 52 + 68 = 120. A 61-pixel caption keeps the left at 52. An 80-pixel
    // caption keeps the right edge, so its left is 120 − 80 = 40. A 130-pixel caption would start
    // at −10, so it is held at 0. Fields and buttons take the box whatever they need.
    const PlaceRow rows[] = {
        { "a field fills its box", ControlKind::TextField, { 30, 19 }, box },
        { "a button fills its box", ControlKind::PushButton, { 90, 30 }, box },
        { "a narrower caption", ControlKind::Label, { 61, 15 }, { 52, 43, 61, 15 } },
        { "a wider caption moves left", ControlKind::Label, { 80, 17 }, { 40, 43, 80, 17 } },
        { "a caption wider than the room to its left", ControlKind::Label, { 130, 17 }, { 0, 43, 130, 17 } },
    };
    for (const auto& row : rows) {
        const PixelRect place = controlPlace(row.kind, box, row.needed);
        EXPECT_EQ((std::array { place.left, place.top, place.width, place.height }),
                  (std::array { row.place.left, row.place.top, row.place.width, row.place.height }))
            << row.name;
    }
}

} // namespace
