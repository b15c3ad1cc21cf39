#include "text.h"

#include <limits>

namespace zolk::win32 {
namespace {

// The conversion functions count in int: longer texts than that cannot be
// in a field, so they are cut rather than overflowing the count.
int clampedLength(std::size_t length) noexcept
{
    constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
    return static_cast<int>(length < kMax ? length : kMax);
}

} // namespace

std::wstring toUtf16(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    // The text goes with its length, never as a NUL-ended string: the
    // conversions below are given both.
    const char* const bytes = utf8.data();
    const int length = clampedLength(utf8.size());
    const int needed = MultiByteToWideChar(CP_UTF8, 0, bytes, length, nullptr, 0);
    std::wstring utf16(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes, length, utf16.data(), needed);
    return utf16;
}

std::string toUtf8(std::wstring_view utf16)
{
    if (utf16.empty())
        return {};
    // Lone surrogates become U+FFFD: the engine reads them as a non-digit either way.
    const wchar_t* const units = utf16.data();
    const int length = clampedLength(utf16.size());
    const int needed = WideCharToMultiByte(CP_UTF8, 0, units, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, units, length, utf8.data(), needed, nullptr, nullptr);
    return utf8;
}

std::wstring windowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    // The buffer holds the terminating NUL that std::wstring keeps past its end.
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

} // namespace zolk::win32
