// Where the windows go on the screen, and how wide the progress window is, in
// the screen's pixels.
#pragma once

#include "layout.h"

namespace zolk::form {

// Where Form1 goes when it first shows: centred on the work area (the part of
// the screen that no panel or task bar covers), its top-left corner kept
// inside the work area when the window is larger. `window` is the size the
// view measures: its frame where the view knows it, else its client area.
//
// In the examples, the work area comes first (left, top, width, height), then
// the window's size as WxH; the result is the window's top-left corner.
//
// Examples of form1Place:
//   0 0 1000 700 200x100      -> 400 300
//   0 0 1000 700 1000x700     -> 0 0
//   0 0 1000 700 1200x900     -> 0 0
//   100 50 200 200 100x100    -> 150 100
//   0 40 1920 1040 265x73     -> 827 523
//   -1920 0 1920 1080 300x100 -> -1110 490
[[nodiscard]] PixelRect form1Place(const PixelRect& workArea, PixelSize window) noexcept;

// The progress window of a long press: centred just below the window, a small
// gap apart, so that the window's title bar stays free to drag it by; over the
// window's client area when the work area has no room below, or above the
// window when even that would cover its title bar; and kept inside the work
// area, its top-left corner first.
// `window` is the window's frame, `clientTop` where its client area starts,
// `dialog` the progress window's frame, `dpi` the screen's density.
[[nodiscard]] PixelRect progressWindowPlace(const PixelRect& workArea, const PixelRect& window, int clientTop,
                                            PixelSize dialog, int dpi) noexcept;

// How wide the progress window's content is: its line of text whole, and at
// least three times its title, so that the title bar shows the title whole
// with room to spare for its buttons.
//
// In the examples, the title's width comes first, then the line's.
//
// Examples of progressContentWidth:
//   80 90    -> 240
//   80 300   -> 300
//   0 0      -> 0
[[nodiscard]] int progressContentWidth(int titleWidth, int lineWidth) noexcept;

// How wide a failure message may grow before its detail wraps: nine tenths
// of the work area, so that it never reaches the screen's edges.
//
// Examples of messageMaxWidth:
//   1000   -> 900
//   1366   -> 1229
//   0      -> 0
[[nodiscard]] int messageMaxWidth(int workAreaWidth) noexcept;
inline constexpr int kMessageMaxWidthPercent = 90;

// Where the progress window's controls go in its client area.
struct ProgressLayout {
    PixelRect line; // the line of text
    PixelRect bar;
    PixelRect figure; // the percentage, right of the bar
    PixelRect button; // Annuler
    PixelSize client;
};

// The line of text on top, as wide as progressContentWidth says; under it the
// bar, with its figure on its right, each centred in their row; under them
// the button, on the right: never smaller than a standard push button (75 by
// 23 pixels at 96 dots per inch, and 14 eighths of a line high). Margins and
// gaps grow with the density `dpi`. The view measures `line` (its text's
// width and the font's line height), the title's width, the widest figure's
// width, and the size the button needs for its caption.
[[nodiscard]] ProgressLayout progressWindowLayout(PixelSize line, int titleWidth, int figureWidth, PixelSize button,
                                                  int dpi) noexcept;

} // namespace zolk::form
