#include "fieldtip.h"

#include "geometry.h"

#include <commctrl.h>

#include <system_error>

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

} // namespace

FieldTip::FieldTip(HWND field)
    : m_field(field)
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(field, GWLP_HINSTANCE));
    m_tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetParent(field), nullptr,
                            instance, nullptr);
    if (!m_tip)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateWindowExW");
    // A long text wraps rather than running off the screen.
    const RECT work = workAreaOf(field);
    SendMessageW(m_tip, TTM_SETMAXTIPWIDTH, 0, (work.right - work.left) / 2);
}

FieldTip::~FieldTip()
{
    DestroyWindow(m_tip);
}

void FieldTip::set(std::wstring_view text)
{
    clear();
    m_text = text;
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
