#include "geometry.h"

#include <commctrl.h>

#include <algorithm>

namespace zolk::win32 {

RECT workAreaOf(HWND window)
{
    MONITORINFO info {};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

RECT centredIn(const RECT& area, SIZE size) noexcept
{
    const int left = static_cast<int>(area.left + (area.right - area.left - size.cx) / 2);
    const int top = static_cast<int>(area.top + (area.bottom - area.top - size.cy) / 2);
    return windowsRect({ std::max(left, static_cast<int>(area.left)), std::max(top, static_cast<int>(area.top)),
                         static_cast<int>(size.cx), static_cast<int>(size.cy) });
}

form::PixelRect pixelRect(const RECT& rect) noexcept
{
    return { static_cast<int>(rect.left), static_cast<int>(rect.top), static_cast<int>(rect.right - rect.left),
             static_cast<int>(rect.bottom - rect.top) };
}

RECT windowsRect(const form::PixelRect& rect) noexcept
{
    return { rect.left, rect.top, rect.left + rect.width, rect.top + rect.height };
}

form::PixelSize textExtent(HWND control, std::wstring_view text)
{
    HDC dc = GetDC(control);
    HGDIOBJ previousFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT bounds {};
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &bounds, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    TEXTMETRICW metrics {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previousFont);
    ReleaseDC(control, dc);
    return { static_cast<int>(bounds.right - bounds.left), static_cast<int>(metrics.tmHeight) };
}

form::PixelSize idealButtonSize(HWND button)
{
    SIZE ideal {};
    SendMessageW(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
    return { static_cast<int>(ideal.cx), static_cast<int>(ideal.cy) };
}

} // namespace zolk::win32
