#include "fieldtip.h"

#include "geometry.h"
#include "windowproc.h"

#include <commctrl.h>

#include <algorithm>

namespace zolk::win32 {
namespace {

// The tool is the field itself, whose messages the tip watches on its own.
TTTOOLINFOW toolOf(HWND field)
{
    TTTOOLINFOW tool {};
    // The size every version of the common controls takes.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(field);
    tool.uId = reinterpret_cast<UINT_PTR>(field);
    return tool;
}

// Where a tip wraps its text on its own: between words only, so that a long
// number, one word, would run off the screen.
int tipWidth(HWND field)
{
    return workAreaOf(field).width / 2;
}

// The text in lines no wider than `width`, cut wherever they reach it.
std::wstring inLines(HWND tip, std::wstring_view text, int width)
{
    HDC dc = GetDC(tip);
    const HGDIOBJ previousFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(tip, WM_GETFONT, 0, 0)));
    std::wstring lines;
    while (!text.empty()) {
        int fit = 0;
        SIZE size {};
        GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), width, &fit, nullptr, &size);
        auto length = static_cast<std::size_t>(std::max(fit, 1));
        if (length < text.size() && length > 1 && IS_HIGH_SURROGATE(text[length - 1]))
            --length; // a character in two halves stays whole
        if (!lines.empty())
            lines += L"\r\n";
        lines += text.substr(0, length);
        text.remove_prefix(std::min(length, text.size()));
    }
    SelectObject(dc, previousFont);
    ReleaseDC(tip, dc);
    return lines;
}

} // namespace

FieldTip::FieldTip(HWND field)
    : m_field(field)
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(field, GWLP_HINSTANCE));
    m_tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetParent(field), nullptr,
                            instance, nullptr);
    if (!m_tip)
        throwLastError("CreateWindowExW");
    // In lines, as set() cuts them.
    SendMessageW(m_tip, TTM_SETMAXTIPWIDTH, 0, tipWidth(field));
}

FieldTip::~FieldTip()
{
    DestroyWindow(m_tip);
}

void FieldTip::set(std::wstring_view text)
{
    clear();
    if (text.empty())
        return;
    m_text = inLines(m_tip, text, tipWidth(m_field));
    TTTOOLINFOW tool = toolOf(m_field);
    tool.lpszText = m_text.data();
    m_set = SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
}

void FieldTip::clear()
{
    if (!m_set)
        return;
    TTTOOLINFOW tool = toolOf(m_field);
    SendMessageW(m_tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    m_set = false;
}

} // namespace zolk::win32
