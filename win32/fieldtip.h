// A tip that shows over a field the whole of a text the field is too narrow
// to show: the standard tooltip, which the user calls up with the mouse.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace zolk::win32 {

class FieldTip
{
public:
    // The tip of `field`; it has no text, and so shows nothing, until set().
    explicit FieldTip(HWND field);
    ~FieldTip();
    FieldTip(const FieldTip&) = delete;
    FieldTip& operator=(const FieldTip&) = delete;

    // The text in lines as wide as the tip may be; no tip for no text.
    void set(std::wstring_view text);
    void clear();

private:
    HWND m_field;
    HWND m_tip = nullptr;
    std::wstring m_text; // as shown; the tip keeps a pointer to it
    bool m_set = false;
};

} // namespace zolk::win32
