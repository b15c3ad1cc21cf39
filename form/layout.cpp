#include "layout.h"

#include <algorithm>
#include <cmath>

namespace zolk::form {
namespace {

int toPixel(int twips, double pixelsPerTwip) noexcept
{
    return static_cast<int>(std::lround(twips * pixelsPerTwip));
}

} // namespace

std::array<ControlIndex, ControlCount> tabOrder() noexcept
{
    std::array<ControlIndex, ControlCount> order {};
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
    std::copy_if(all.begin(), all.end(), order.begin(),
                 [](ControlIndex i) { return kControls.at(i).kind != ControlKind::Label; });
    return order;
}

double pixelsPerTwip(int dpi, std::span<const PixelSize, ControlCount> needed) noexcept
{
    double scale = static_cast<double>(dpi) / kTwipsPerInch;
    for (std::size_t i = 0; i < ControlCount; ++i) {
        const TwipRect& box = kControls.at(i).twips;
        scale = std::max({ scale, static_cast<double>(needed[i].width) / box.width,
                           static_cast<double>(needed[i].height) / box.height });
    }
    return scale;
}

PixelRect toPixels(const TwipRect& twips, double pixelsPerTwip) noexcept
{
    // Edges rounded, not sizes: neighbours never overlap nor drift apart.
    const int left = toPixel(twips.left, pixelsPerTwip);
    const int top = toPixel(twips.top, pixelsPerTwip);
    return { left, top, toPixel(twips.left + twips.width, pixelsPerTwip) - left,
             toPixel(twips.top + twips.height, pixelsPerTwip) - top };
}

PixelSize clientPixels(double pixelsPerTwip) noexcept
{
    return { toPixel(kClientWidthTwips, pixelsPerTwip), toPixel(kClientHeightTwips, pixelsPerTwip) };
}

PixelRect controlPlace(ControlKind kind, const PixelRect& box, PixelSize needed) noexcept
{
    if (kind == ControlKind::Label)
        return { box.left, box.top, needed.width, needed.height };
    return box;
}

} // namespace zolk::form
