#include "placement.h"

#include <algorithm>

namespace zolk::form {
namespace {

// The gap between the window and its progress window, at 96 dots per inch.
constexpr int kProgressGap = 8;

// The start of a span of `length`, moved as little as possible to lie within
// [low, high); `low` wins when the span is longer.
int keptWithin(int start, int length, int low, int high) noexcept
{
    return std::max(low, std::min(start, high - length));
}

} // namespace

PixelRect form1Place(const PixelRect& workArea, PixelSize window) noexcept
{
    const int left = workArea.left + (workArea.width - window.width) / 2;
    const int top = workArea.top + (workArea.height - window.height) / 2;
    return { std::max(left, workArea.left), std::max(top, workArea.top), window.width, window.height };
}

PixelRect progressWindowPlace(const PixelRect& workArea, const PixelRect& window, int clientTop, PixelSize dialog,
                              int dpi) noexcept
{
    const int gap = kProgressGap * dpi / kDesignDpi;
    const int left = window.left + (window.width - dialog.width) / 2;
    const int bottom = workArea.top + workArea.height;
    int top = window.top + window.height + gap;
    if (top + dialog.height > bottom) {
        top = clientTop;
        const int above = window.top - gap - dialog.height;
        // Kept on screen, the dialog would be pushed up over the title bar.
        if (top + dialog.height > bottom && above >= workArea.top)
            top = above;
    }
    return { keptWithin(left, dialog.width, workArea.left, workArea.left + workArea.width),
             keptWithin(top, dialog.height, workArea.top, bottom), dialog.width, dialog.height };
}

int progressContentWidth(int titleWidth, int lineWidth) noexcept
{
    return std::max(lineWidth, 3 * titleWidth);
}

} // namespace zolk::form
