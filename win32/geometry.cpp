#include "geometry.h"

#include <commctrl.h>

#include <algorithm>

namespace zolk::win32 {
namespace {

// The start of a span of `length`, moved as little as possible to lie
// within [low, high]; `low` wins when the span is longer.
int keptWithin(int start, int length, LONG low, LONG high) noexcept
{
    return std::max(static_cast<int>(low), std::min(start, static_cast<int>(high) - length));
}

RECT boxAt(int left, int top, SIZE size) noexcept
{
    return { left, top, left + size.cx, top + size.cy };
}

} // namespace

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
    return boxAt(std::max(left, static_cast<int>(area.left)), std::max(top, static_cast<int>(area.top)), size);
}

RECT placedBelow(const RECT& owner, SIZE size, const RECT& area) noexcept
{
    const int left = static_cast<int>((owner.left + owner.right - size.cx) / 2);
    int top = static_cast<int>(owner.bottom);
    if (top + size.cy > area.bottom && owner.top - size.cy >= area.top)
        top = static_cast<int>(owner.top - size.cy);
    return boxAt(keptWithin(left, size.cx, area.left, area.right), keptWithin(top, size.cy, area.top, area.bottom),
                 size);
}

form::PixelSize textExtent(HWND control, std::wstring_view text)
{
    HDC dc = GetDC(control);
    const HGDIOBJ previousFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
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
