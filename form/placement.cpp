#include "placement.h"

#include <algorithm>

namespace zolk::form {
namespace {

// The gap between the window and its progress window, at 96 dots per inch.
constexpr int kProgressGap = 8;
// A standard push button's height, in eighths of the font's line height.
constexpr int kButtonHeightEighths = 14;

// `value` / `divisor`, rounded half up, for values that are not negative.
int rounded(int value, int divisor) noexcept
{
    return (value + divisor / 2) / divisor;
}

// Pixels at the density `dpi` for a length given at 96 dots per inch.
int scaled(int pixelsAt96, int dpi) noexcept
{
    return rounded(pixelsAt96 * dpi, kDesignDpi);
}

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

ProgressLayout progressWindowLayout(PixelSize line, int titleWidth, int figureWidth, PixelSize button, int dpi) noexcept
{
    const int margin = scaled(11, dpi);
    const int gap = scaled(7, dpi);
    const int barHeight = scaled(15, dpi);
    const int width = progressContentWidth(titleWidth, line.width);
    button.width = std::max(button.width, scaled(75, dpi));
    button.height = std::max({ button.height, rounded(kButtonHeightEighths * line.height, 8), scaled(23, dpi) });
    const int rowTop = margin + line.height + gap;
    const int rowHeight = std::max(barHeight, line.height);
    const int buttonTop = rowTop + rowHeight + gap;
    return { { margin, margin, width, line.height },
             { margin, rowTop + (rowHeight - barHeight) / 2, width - gap - figureWidth, barHeight },
             { margin + width - figureWidth, rowTop + (rowHeight - line.height) / 2, figureWidth, line.height },
             { margin + width - button.width, buttonTop, button.width, button.height },
             { width + 2 * margin, buttonTop + button.height + margin } };
}

int messageMaxWidth(int workAreaWidth) noexcept
{
    return workAreaWidth * kMessageMaxWidthPercent / 100;
}

} // namespace zolk::form
