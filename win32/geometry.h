// Where the windows go on the screen, and how much room a control's text takes.
#pragma once

#include "layout.h"

#include <windows.h>

#include <string_view>

namespace zolk::win32 {

// The part of the window's monitor that no task bar covers.
[[nodiscard]] form::PixelRect workAreaOf(HWND window);

// The same box as the form library writes it.
[[nodiscard]] form::PixelRect pixelRect(const RECT& rect) noexcept;

// How much room `text` takes on one line in the control's font: its width,
// and the font's line height.
[[nodiscard]] form::PixelSize textExtent(HWND control, std::wstring_view text);

// The size a push button needs to show its caption whole.
[[nodiscard]] form::PixelSize idealButtonSize(HWND button);

} // namespace zolk::win32
