#include "pagefit.h"

#include "placement.h"
#include "utf8.h"

#include <algorithm>
#include <cmath>

namespace zolk::form {
namespace {

constexpr int kDesktopMarginPx = 16;
// Narrow screens keep more of their width for the form.
constexpr int kTouchMarginPx = 8;

// The page's frames around a control's text, both sides together: a field's
// border and padding, and a pixel for the caret; a button's border and padding.
PixelSize frameOf(ControlKind kind) noexcept
{
    switch (kind) {
    case ControlKind::TextField:
        return { 7, 2 };
    case ControlKind::PushButton:
        return { 10, 2 };
    case ControlKind::Label:
        break;
    }
    return {};
}

// The characters a control shows: a caption's access-key mark is not one.
int shownCharacters(const ControlSpec& control) noexcept
{
    int count = 0;
    for (std::size_t at = 0; at < control.text.size();) {
        const char32_t c = decodeUtf8(control.text, at);
        if (control.kind != ControlKind::PushButton || c != U'&')
            ++count;
    }
    return count;
}

// The twips a control's text may take across: its box, or for a label, all
// the room from the form's left edge to its box's right edge.
int roomAcross(const ControlSpec& control) noexcept
{
    const TwipRect& box = control.twips;
    return control.kind == ControlKind::Label ? box.left + box.width : box.width;
}

enum class Axis : std::uint8_t { Across, Down };

// The least scale along `axis` at which every control shows its text whole
// and, but a label, is a target a finger can take.
double leastTouchScale(std::span<const PixelSize, ControlCount> needed, Axis axis) noexcept
{
    double scale = 0;
    for (std::size_t i = 0; i < ControlCount; ++i) {
        const ControlSpec& control = kControls.at(i);
        int least = axis == Axis::Across ? needed[i].width : needed[i].height;
        if (control.kind != ControlKind::Label)
            least = std::max(least, kTouchTargetPx);
        const int room = axis == Axis::Across ? roomAcross(control) : control.twips.height;
        scale = std::max(scale, static_cast<double>(least) / room);
    }
    return scale;
}

} // namespace

PageSizes pageSizes(PageFit fit) noexcept
{
    if (fit == PageFit::Touch)
        return { kTouchFontPx, kTouchTargetPx, kTouchMarginPx };
    return { kDesktopFontPx, 0, kDesktopMarginPx };
}

GridScale gridScale(PageFit fit, std::span<const PixelSize, ControlCount> needed, int viewportWidth) noexcept
{
    if (fit == PageFit::Desktop) {
        const double scale = pixelsPerTwip(kDesignDpi, needed);
        return { scale, scale };
    }
    const double y = leastTouchScale(needed, Axis::Down);
    const int room = viewportWidth - 2 * (kTouchMarginPx + kFormFramePx);
    const double fits = static_cast<double>(room) / kClientWidthTwips;
    return { std::max(leastTouchScale(needed, Axis::Across), std::min(y, fits)), y };
}

PixelSize estimatedNeed(const ControlSpec& control, int fontPx) noexcept
{
    const PixelSize frame = frameOf(control.kind);
    return { static_cast<int>(std::ceil(shownCharacters(control) * fontPx * kAverageAdvance)) + frame.width,
             static_cast<int>(std::ceil(fontPx * kLineHeight)) + frame.height };
}

std::array<PixelSize, ControlCount> estimatedNeeds(int fontPx) noexcept
{
    std::array<PixelSize, ControlCount> needs {};
    for (std::size_t i = 0; i < ControlCount; ++i)
        needs.at(i) = estimatedNeed(kControls.at(i), fontPx);
    return needs;
}

int pageProgressWidth(int titleWidth, int lineWidth, int frameWidth, int viewportWidth) noexcept
{
    return std::min(progressContentWidth(titleWidth, lineWidth), messageMaxWidth(viewportWidth) - frameWidth);
}

std::string touchMediaQuery()
{
    const PixelSize desktop = clientPixels(gridScale(PageFit::Desktop, estimatedNeeds(kDesktopFontPx), 0));
    const int widest = desktop.width + 2 * (kDesktopMarginPx + kFormFramePx) - 1;
    return "(pointer: coarse), (max-width: " + std::to_string(widest) + "px)";
}

} // namespace zolk::form
