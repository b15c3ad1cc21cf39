// The window's fixed layout, written once for every front-end: its controls
// in the order the window holds them, their kinds, texts and tab positions,
// and their places on a grid of twips (1440 to the inch).
#pragma once

#include "texts.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace zolk::form {

inline constexpr std::string_view kWindowName = "Form1";

enum class ControlKind : std::uint8_t {
    TextField, // single line, editable, no length limit
    PushButton, // "&" marks the access key
    Label, // sizes itself to its caption
};

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct ControlSpec {
    std::string_view name;
    ControlKind kind;
    TwipRect twips;
    std::string_view text; // UTF-8: initial text or caption
    int tabPosition; // the order Tab moves the focus in; a label holds one but takes no focus
    std::string_view accessibleName;
};

// Indices into kControls, in the order the window creates and holds them.
enum ControlIndex : std::uint8_t { ControlR, ControlTrouver, ControlB, ControlA, ControlLabel1, ControlCount };

inline constexpr std::array<ControlSpec, ControlCount> kControls { {
    { "r", ControlKind::TextField, { 1969, 600, 1215, 285 }, text::kR, 4, text::kRName },
    { "Trouver", ControlKind::PushButton, { 2633, 75, 1215, 375 }, text::kTrouver, 2, text::kTrouverName },
    { "b", ControlKind::TextField, { 1313, 120, 1215, 285 }, text::kB, 1, text::kBName },
    { "a", ControlKind::TextField, { 113, 120, 1095, 285 }, text::kA, 0, text::kAName },
    { "Label1", ControlKind::Label, { 776, 645, 1020, 195 }, text::kLabel1, 3, text::kLabel1Name },
} };

inline constexpr int kClientWidthTwips = 3960;
inline constexpr int kClientHeightTwips = 1080;
inline constexpr int kTwipsPerInch = 1440;
// The grid was drawn at 96 dots per inch: 15 twips a pixel.
inline constexpr int kDesignDpi = 96;

// The controls in tab order: indices into kControls, label included.
[[nodiscard]] std::array<ControlIndex, ControlCount> tabOrder() noexcept;
// The controls that take the focus, in the order Tab moves it: the label left out.
[[nodiscard]] std::array<ControlIndex, ControlCount - 1> focusOrder() noexcept;

struct PixelSize {
    int width = 0;
    int height = 0;
};

struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// How many pixels a twip is worth. The grid scales uniformly, never below
// the screen's own density (dpi / 1440), and just enough above it that each
// control's content fits its box: `needed[i]` is what control i needs to show
// its text whole at the platform's font, or 0 where it needs nothing.
//
// In the examples, the dpi comes first, then each control that needs room:
// its name, and what it needs as WxH; the others need nothing.
//
// Examples of pixelsPerTwip:
//   96                -> 0.0666667
//   192               -> 0.133333
//   96 a 70x19        -> 0.0666667
//   96 a 70x23        -> 0.0807018
//   96 Trouver 75x25  -> 0.0666667
//   96 Trouver 122x25 -> 0.100412
//   192 Label1 70x13  -> 0.133333
[[nodiscard]] double pixelsPerTwip(int dpi, std::span<const PixelSize, ControlCount> needed) noexcept;

// A scale for each axis, where the page grows the grid more down than across.
struct GridScale {
    double x = 0; // pixels a twip across
    double y = 0; // and down
};

// A twip box on the scaled grid, each edge rounded to the nearest pixel.
[[nodiscard]] PixelRect toPixels(const TwipRect& twips, GridScale scale) noexcept;
[[nodiscard]] PixelRect toPixels(const TwipRect& twips, double pixelsPerTwip) noexcept;
[[nodiscard]] PixelSize clientPixels(GridScale scale) noexcept;
[[nodiscard]] PixelSize clientPixels(double pixelsPerTwip) noexcept;

// Where a control goes, given its box on the scaled grid and what it needs to
// show its content whole: a label at its box's corner, sized to its caption,
// so that its text is never cut nor stretched, and moved left as far as its
// caption is wider than its box, never past the form's left edge, so that it
// stays by the control it names; any other control fills its box.
[[nodiscard]] PixelRect controlPlace(ControlKind kind, const PixelRect& box, PixelSize needed) noexcept;

} // namespace zolk::form
