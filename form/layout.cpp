/*
 * Turns the fixed twip layout into pixels: tabOrder() inverts each control's tab position into a
 * list of indices, and focusOrder() drops the label from it. pixelsPerTwip() picks one scale from
 * the screen's density and what the controls need. toPixels(), clientPixels() and controlPlace()
 * then place the window and its controls at that scale.
 */
#include "layout.h"

#include <algorithm>
#include <cmath>

namespace zolk::form {
namespace {

int toPixel(int twips, double pixelsPerTwip) noexcept
{
    // std::lround rounds halves away from zero: 15 twips at 0.1 pixels a twip is 1.5, giving 2.
    return static_cast<int>(std::lround(twips * pixelsPerTwip));
}

} // namespace

std::array<ControlIndex, ControlCount> tabOrder() noexcept
{
    std::array<ControlIndex, ControlCount> order {};
    // Positions 4, 2, 1, 0, 3 give the order a, b, Trouver, Label1, r. A position outside 0 to
    // ControlCount - 1 makes at() throw, which ends the program in this noexcept function.
    for (int i = 0; i < ControlCount; ++i)
        order.at(static_cast<std::size_t>(kControls.at(static_cast<std::size_t>(i)).tabPosition))
            = static_cast<ControlIndex>(i);
    return order;
}

std::array<ControlIndex, ControlCount - 1> focusOrder() noexcept
{
    std::array<ControlIndex, ControlCount - 1> order {};
    // Iterators, not ranges: the WebAssembly toolchain's libc++ has no std::ranges algorithms.
    const std::array<ControlIndex, ControlCount> all = tabOrder();
    // From the tab order above this keeps a, b, Trouver, r.
    std::copy_if(all.begin(), all.end(), order.begin(),
                 [](ControlIndex i) { return kControls.at(i).kind != ControlKind::Label; });
    return order;
}

double pixelsPerTwip(int dpi, std::span<const PixelSize, ControlCount> needed) noexcept
{
    // The scale starts at dpi / 1440 and rises to the largest needed-to-box ratio on either axis:
    // at 96 dpi, a needing 23 pixels on its 285-twip height gives 23 / 285 = 0.0807018. A need of
    // 0 never raises it.
    double scale = static_cast<double>(dpi) / kTwipsPerInch;
    for (std::size_t i = 0; i < ControlCount; ++i) {
        const TwipRect& box = kControls.at(i).twips;
        scale = std::max({ scale, static_cast<double>(needed[i].width) / box.width,
                           static_cast<double>(needed[i].height) / box.height });
    }
    return scale;
}

PixelRect toPixels(const TwipRect& twips, GridScale scale) noexcept
{
    // Edges rounded, not sizes: neighbours never overlap nor drift apart.
    const int left = toPixel(twips.left, scale.x);
    const int top = toPixel(twips.top, scale.y);
    // The width is the rounded right edge less the rounded left one: left 113 and width 1095 at
    // 1/15 give left 8, right 81, width 73.
    return { left, top, toPixel(twips.left + twips.width, scale.x) - left,
             toPixel(twips.top + twips.height, scale.y) - top };
}

PixelRect toPixels(const TwipRect& twips, double pixelsPerTwip) noexcept
{
    return toPixels(twips, { pixelsPerTwip, pixelsPerTwip });
}

PixelSize clientPixels(GridScale scale) noexcept
{
    return { toPixel(kClientWidthTwips, scale.x), toPixel(kClientHeightTwips, scale.y) };
}

PixelSize clientPixels(double pixelsPerTwip) noexcept
{
    return clientPixels({ pixelsPerTwip, pixelsPerTwip });
}

PixelRect controlPlace(ControlKind kind, const PixelRect& box, PixelSize needed) noexcept
{
    if (kind == ControlKind::Label) {
        // A caption narrower than the box keeps the box's left; a wider one shifts left by the
        // excess, not below 0. At 96 dpi Label1's box spans 52 to 120, so a caption 70 wide starts
        // at 50.
        const int left = std::max(0, std::min(box.left, box.left + box.width - needed.width));
        return { left, box.top, needed.width, needed.height };
    }
    return box;
}

} // namespace zolk::form
