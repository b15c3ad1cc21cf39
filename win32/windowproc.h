// Routes a window's messages to the object that created it: the object is
// passed as CreateWindowExW's last argument and kept in GWLP_USERDATA.
#pragma once

#include <windows.h>

namespace zolk::win32 {

// Owner has `HWND m_window` and `LRESULT onMessage(UINT, WPARAM, LPARAM)`,
// and makes this function its friend. No exception leaves the window
// procedure: a message whose handling threw is answered with 0, and the
// window whose creation threw is not made (0 to WM_NCCREATE, -1 to WM_CREATE).
template<class Owner>
LRESULT CALLBACK routedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<Owner*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        owner->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!owner)
        return DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = 0;
    try {
        result = owner->onMessage(message, wParam, lParam);
    } catch (...) {
        result = message == WM_CREATE ? -1 : 0;
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        owner->m_window = nullptr;
    }
    return result;
}

} // namespace zolk::win32
