// The windows of our own classes: each class registered once, and each
// window's messages routed to the object that created it, which is passed as
// CreateWindowExW's last argument and kept in GWLP_USERDATA. And the
// platform's errors, thrown.
#pragma once

#include <windows.h>

#include <system_error>

namespace zolk::win32 {

// Throws the thread's last error, naming the function that failed.
[[noreturn]] inline void throwLastError(const char* function)
{
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), function);
}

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

// Registers Owner's window class `className`, the first time only: the arrow
// cursor, a dialog's background, and the icon resource `icon` if one is named.
template<class Owner>
void registerWindowClass(HINSTANCE instance, const wchar_t* className, const wchar_t* icon = nullptr)
{
    static const ATOM registered = [&] {
        const auto iconOfSize = [&](int metric) {
            const int size = GetSystemMetrics(metric);
            return static_cast<HICON>(LoadImageW(instance, icon, IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        };
        WNDCLASSEXW windowClass {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = routedWindowProc<Owner>;
        windowClass.hInstance = instance;
        windowClass.hIcon = icon ? iconOfSize(SM_CXICON) : nullptr;
        windowClass.hIconSm = icon ? iconOfSize(SM_CXSMICON) : nullptr;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = className;
        return RegisterClassExW(&windowClass);
    }();
    static_cast<void>(registered);
}

// A child window of `parent` of a platform class, shown, in `font`.
[[nodiscard]] inline HWND createChild(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style,
                                      DWORD exStyle, int id, HFONT font)
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    HWND child = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (!child)
        throwLastError("CreateWindowExW");
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

} // namespace zolk::win32
