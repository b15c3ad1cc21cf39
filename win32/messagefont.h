// The platform's message font at one DPI, owned: the font of every control.
#pragma once

#include <windows.h>

namespace zolk::win32 {

class MessageFont
{
public:
    MessageFont() = default;
    explicit MessageFont(UINT dpi);
    ~MessageFont();
    MessageFont(MessageFont&& other) noexcept;
    MessageFont& operator=(MessageFont&& other) noexcept;
    MessageFont(const MessageFont&) = delete;
    MessageFont& operator=(const MessageFont&) = delete;

    [[nodiscard]] HFONT handle() const noexcept { return m_font; }

private:
    HFONT m_font = nullptr;
};

} // namespace zolk::win32
