/*
 * Tests for fitting the form to a page. gridScale turns a fit, each control's needed size and the
 * viewport width into x and y scales. toPixels and controlPlace then turn each control's twips
 * into a pixel box. Header examples in pagefit.h check gridScale, estimatedNeed and
 * pageProgressWidth. A sweep over touch viewports checks target sizes, bounds, order and overlap.
 * The touch media query's width is tied to the room the desktop form needs.
 */
#include "controlexamples.h"
#include "headerexamples.h"
#include "pagefit.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace zolk::form;
using zolk::testsupport::checkEachExample;
using zolk::testsupport::controlIndexOf;
using zolk::testsupport::HeaderExample;
using zolk::testsupport::kAnyNumber;
using zolk::testsupport::neededFromArguments;
using zolk::testsupport::numberItem;
using zolk::testsupport::overlap;
using zolk::testsupport::sizeItem;

namespace {

const ControlSpec& controlNamed(std::string_view name)
{
    // kControls.at throws when controlIndexOf returns an index out of range, so a mistyped control
    // name fails loudly.
    return kControls.at(controlIndexOf(name));
}

PageFit fitNamed(const std::string& name)
{
    // Only the two names used in the header examples are accepted; any other name throws.
    if (name == "desktop")
        return PageFit::Desktop;
    if (name == "touch")
        return PageFit::Touch;
    throw std::invalid_argument(name);
}

// Where each control goes at `scale`, given what each needs.
std::array<PixelRect, ControlCount> places(GridScale scale, const std::array<PixelSize, ControlCount>& needed)
{
    // Each control's twips are scaled first, then controlPlace adjusts that box for the control's
    // kind and what it needs.
    std::array<PixelRect, ControlCount> boxes {};
    for (std::size_t i = 0; i < ControlCount; ++i) {
        const ControlSpec& control = kControls.at(i);
        boxes.at(i) = controlPlace(control.kind, toPixels(control.twips, scale), needed.at(i));
    }
    return boxes;
}

int widthInQuery(const std::string& query)
{
    // std::stoi stops at the first non-digit after the prefix, so a query holding "(max-width:
    // 699px)" gives 699.
    const std::string before = "(max-width: ";
    const std::size_t at = query.find(before);
    if (at == std::string::npos)
        throw std::invalid_argument(query);
    return std::stoi(query.substr(at + before.size()));
}

TEST(PageFit, headerExamples)
{
    // Arguments: a fit name, the viewport width, then name and size pairs from index 2 on.
    // Results: the x and y scales, compared with a relative tolerance of 1e-5.
    checkEachExample("pagefit.h", "gridScale", 8U, kAnyNumber, 2U, [](const HeaderExample& example) {
        const std::vector<std::string>& arguments = example.arguments;
        // The fit and the viewport's width, then a name and a size for each control that needs room.
        const auto needed = neededFromArguments(arguments, 2);
        const GridScale scale = gridScale(fitNamed(arguments[0]), needed, numberItem<int>(arguments[1]));
        // The header gives six significant digits.
        const auto x = numberItem<double>(example.results[0]);
        const auto y = numberItem<double>(example.results[1]);
        EXPECT_NEAR(scale.x, x, x * 1e-5);
        EXPECT_NEAR(scale.y, y, y * 1e-5);
    });
    checkEachExample("pagefit.h", "estimatedNeed", 4U, 2U, 1U, [](const HeaderExample& example) {
        // A control name and a font size in pixels give a size. Both sides are compared as arrays,
        // so a failure prints width and height together.
        const PixelSize need = estimatedNeed(controlNamed(example.arguments[0]), numberItem<int>(example.arguments[1]));
        const auto size = sizeItem(example.results[0]);
        EXPECT_EQ((std::array { need.width, need.height }), (std::array { size.width, size.height }));
    });
    checkEachExample("pagefit.h", "pageProgressWidth", 4U, 4U, 1U, [](const HeaderExample& example) {
        const auto& arguments = example.arguments;
        // Four integers go in and one width comes out, exactly as the header example gives it.
        EXPECT_EQ(pageProgressWidth(numberItem<int>(arguments[0]), numberItem<int>(arguments[1]),
                                    numberItem<int>(arguments[2]), numberItem<int>(arguments[3])),
                  numberItem<int>(example.results[0]));
    });
}

// On every phone from 320 pixels across, at the estimated needs: every
// control a target, inside the viewport with its margins, in its grid's
// rows, and no two overlapping, the label moved by r included.
TEST(PageFit, touchFormsAreTargetsThatFitFrom320PixelsAcross)
{
    // The viewports run from 320 to 1400 in steps of 5. The client width plus twice the margin and
    // frame must fit the viewport. Controls other than labels must be at least kTouchTargetPx each
    // way, and every box must stay inside the client area. Each pair is checked for overlap once,
    // with j above i. Across the page, A, B and Trouver run left to right, Label1 sits left of R,
    // and Trouver sits above R.
    const std::array<PixelSize, ControlCount> needed = estimatedNeeds(kTouchFontPx);
    const PageSizes sizes = pageSizes(PageFit::Touch);
    for (int viewport = 320; viewport <= 1400; viewport += 5) {
        SCOPED_TRACE(viewport);
        const GridScale scale = gridScale(PageFit::Touch, needed, viewport);
        const PixelSize client = clientPixels(scale);
        EXPECT_LE(client.width + 2 * (sizes.marginPx + kFormFramePx), viewport);
        const auto boxes = places(scale, needed);
        for (std::size_t i = 0; i < ControlCount; ++i) {
            const PixelRect& box = boxes.at(i);
            SCOPED_TRACE(kControls.at(i).name);
            if (kControls.at(i).kind != ControlKind::Label) {
                EXPECT_GE(box.width, kTouchTargetPx);
                EXPECT_GE(box.height, kTouchTargetPx);
            }
            EXPECT_GE(box.left, 0);
            EXPECT_LE(box.left + box.width, client.width);
            EXPECT_LE(box.top + box.height, client.height);
            for (std::size_t j = i + 1; j < ControlCount; ++j)
                EXPECT_FALSE(overlap(box, boxes.at(j))) << kControls.at(j).name;
        }
        EXPECT_LT(boxes[ControlA].left, boxes[ControlB].left);
        EXPECT_LT(boxes[ControlB].left, boxes[ControlTrouver].left);
        EXPECT_LT(boxes[ControlLabel1].left, boxes[ControlR].left);
        EXPECT_LE(boxes[ControlTrouver].top + boxes[ControlTrouver].height, boxes[ControlR].top);
    }
}

// need is the size the one measured control asks for; all the others need nothing.
struct TouchTextRow {
    const char* name = nullptr;
    ControlIndex control = ControlA;
    PixelSize need;
};

// Text that needs more room than the screen has still shows whole: the form
// grows wider than the viewport rather than cut it.
TEST(PageFit, touchFormsShowTheirTextWhole)
{
    // At the narrowest viewport, 320, each box must cover its whole need and start at 0 or to the
    // right of it. A label, however wide, must still end before R's left edge at the scale chosen.
    const TouchTextRow rows[] = {
        { "a long field text", ControlA, { 150, 21 } },
        { "a tall button caption", ControlTrouver, { 60, 90 } },
        { "a wide label", ControlLabel1, { 200, 19 } },
        { "a label of the estimate", ControlLabel1, estimatedNeed(kControls[ControlLabel1], kTouchFontPx) },
    };
    for (const TouchTextRow& row : rows) {
        std::array<PixelSize, ControlCount> needed {};
        needed.at(row.control) = row.need;
        const GridScale scale = gridScale(PageFit::Touch, needed, 320);
        const PixelRect box = places(scale, needed).at(row.control);
        EXPECT_GE(box.width, row.need.width) << row.name;
        EXPECT_GE(box.height, row.need.height) << row.name;
        EXPECT_GE(box.left, 0) << row.name;
        if (row.control == ControlLabel1) {
            EXPECT_LE(box.left + box.width, toPixels(kControls[ControlR].twips, scale).left) << row.name;
        }
    }
}

// The query's width is the widest viewport the desktop form, as estimated,
// does not fit with its margins: one pixel more and it does.
TEST(PageFit, theTouchQueryTakesViewportsNarrowerThanTheDesktopForm)
{
    const std::string query = touchMediaQuery();
    // rfind from position 0 works as a prefix test: the query must begin with the coarse-pointer
    // clause.
    EXPECT_EQ(query.rfind("(pointer: coarse), ", 0), 0U) << query;
    const int widest = widthInQuery(query);
    // A viewport of 0 is passed to gridScale for the desktop fit.
    const PixelSize desktop = clientPixels(gridScale(PageFit::Desktop, estimatedNeeds(kDesktopFontPx), 0));
    const int room = desktop.width + 2 * (pageSizes(PageFit::Desktop).marginPx + kFormFramePx);
    // The room is the client width plus twice the margin and frame. If it is 700, the query's
    // max-width must be 699, so a 700-pixel viewport gets the desktop form.
    EXPECT_EQ(widest + 1, room);
}

} // namespace
