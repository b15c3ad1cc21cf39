// Where the windows of a press go on the screen, and how wide the progress
// window is, in the screen's pixels.
#pragma once

#include "layout.h"

namespace zolk::form {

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

} // namespace zolk::form
