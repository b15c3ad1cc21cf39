// How the page fits Form1 to the screen it is shown on, in CSS pixels.
//
// On a desktop, with a mouse and room for the window, the page draws Form1 as
// the desktop programs do: the grid scaled evenly, just enough for each
// control's text. On a touch screen, or in a viewport narrower than that
// window, the form keeps its grid's arrangement but grows for fingers: every
// control at least kTouchTargetPx high and wide, text at kTouchFontPx (phones
// zoom into a field whose text is smaller), and no wider than the viewport,
// down to 320 pixels, so that the browser never zooms the page out.
#pragma once

#include "layout.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zolk::form {

enum class PageFit : std::uint8_t { Desktop, Touch };

// The sizes the page's look takes from its fit.
struct PageSizes {
    int fontPx = 0; // the text of the controls and of the dialogs
    int targetPx = 0; // the least height and width of anything pressed: controls, dialog buttons
    int marginPx = 0; // between the viewport's edges and Form1's frame
};

inline constexpr int kDesktopFontPx = 13;
inline constexpr int kTouchFontPx = 16;
// Touch guidance asks for targets of 44 to 48 pixels.
inline constexpr int kTouchTargetPx = 44;
// Form1's frame, each side.
inline constexpr int kFormFramePx = 1;

[[nodiscard]] PageSizes pageSizes(PageFit fit) noexcept;

// The grid's scale for the page. Desktop: pixelsPerTwip() at the design
// density, alike both ways. Touch: down, enough for every control to be a
// target and show its text; across, as much as down or as the viewport
// allows, whichever is less, though never less than the controls' texts need.
// A label needs room up to its box's right edge only (see controlPlace).
//
// In the examples, the fit and the viewport's width come first, then each
// control that needs room: its name, and what it needs as WxH.
//
// Examples of gridScale:
//   desktop 800                    -> 0.0666667 0.0666667
//   desktop 800 Label1 88x15       -> 0.0862745 0.0862745
//   touch 320                      -> 0.0762626 0.154386
//   touch 360                      -> 0.0863636 0.154386
//   touch 1024                     -> 0.154386 0.154386
//   touch 320 Label1 108x19        -> 0.0762626 0.154386
//   touch 320 r 200x19             -> 0.164609 0.154386
//   touch 320 Trouver 60x70        -> 0.0762626 0.186667
[[nodiscard]] GridScale gridScale(PageFit fit, std::span<const PixelSize, ControlCount> needed,
                                  int viewportWidth) noexcept;

// What each control needs at `fontPx`, as the page guesses it before it can
// measure: its text at an average advance of kAverageAdvance em a character
// and a line of kLineHeight em, in the page's frames. The guess places the
// form the moment the page shows; the page's engine then measures and
// corrects it.
//
// Examples of estimatedNeed:
//   a 13        -> 48x17
//   r 16        -> 73x21
//   Trouver 13  -> 57x17
//   Label1 13   -> 87x15
[[nodiscard]] PixelSize estimatedNeed(const ControlSpec& control, int fontPx) noexcept;
[[nodiscard]] std::array<PixelSize, ControlCount> estimatedNeeds(int fontPx) noexcept;
// Debian's default sans-serif over the form's captions; narrower fonts
// only leave more room.
inline constexpr double kAverageAdvance = 0.514;
inline constexpr double kLineHeight = 1.15;

// How wide the page's progress dialog's content is: as progressContentWidth
// says, though never so wide that the dialog, with its frame (padding and
// border, both sides), passes the width a message may take in the viewport.
//
// In the examples: the title's width, the line's, the frame's, the viewport's.
//
// Examples of pageProgressWidth:
//   80 90 34 1000    -> 240
//   80 300 34 1000   -> 300
//   125 150 34 320   -> 254
//   125 150 34 2000  -> 375
[[nodiscard]] int pageProgressWidth(int titleWidth, int lineWidth, int frameWidth, int viewportWidth) noexcept;

// The media query under which the page fits Form1 for touch: a coarse
// pointer, or a viewport narrower than the desktop form, as estimated, with
// its margins. The page's stylesheet and its engine both go by it.
[[nodiscard]] std::string touchMediaQuery();

} // namespace zolk::form
