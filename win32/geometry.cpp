/*
 * Turns Win32 measurements into the form library's pixel boxes and sizes: the work area of a
 * window's monitor, a RECT as a box, a control's one-line text extent and a push button's ideal
 * size.
 */
#include "geometry.h"

#include <commctrl.h>

namespace zolk::win32 {

form::PixelRect workAreaOf(HWND window)
{
    MONITORINFO info {};
    info.cbSize = sizeof(info);
    // The nearest monitor is taken, so a window that lies on no screen still gets a work area.
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return pixelRect(info.rcWork);
}

form::PixelRect pixelRect(const RECT& rect) noexcept
{
    // RECT keeps right and bottom edges, the box keeps width and height: {10, 20, 110, 70} becomes
    // left 10, top 20, width 100, height 50.
    return { static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right - rect.left),
             static_cast<int>(rect.bottom - rect.top) };
}

form::PixelSize textExtent(HWND control, std::wstring_view text)
{
    HDC dc = GetDC(control);
    // The control's own font is selected so the measure matches what it draws; the previous font
    // is put back before the DC is released.
    const HGDIOBJ previousFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT bounds {};
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &bounds, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    TEXTMETRICW metrics {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previousFont);
    ReleaseDC(control, dc);
    // The height is the font's line height, not the drawn bounds'.
    return { static_cast<int>(bounds.right - bounds.left), static_cast<int>(metrics.tmHeight) };
}

form::PixelSize idealButtonSize(HWND button)
{
    SIZE ideal {};
    SendMessageW(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
    return { static_cast<int>(ideal.cx), static_cast<int>(ideal.cy) };
}

} // namespace zolk::win32
