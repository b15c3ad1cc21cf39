// Prints what the visible windows of the Wine session say, for the installer
// test to read its pages and questions as a user sees them: for each visible
// top-level window a line "window: TITLE", then one line "CLASS: TEXT" for
// each visible control in it, in UTF-8.
//
//   zolk_window_texts.exe
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

std::string utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size
        = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// The window's text, asked across processes with a deadline: a window that
// does not answer gives nothing rather than stopping the listing.
std::wstring textOf(HWND window)
{
    DWORD_PTR length = 0;
    if (SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length) == 0 || length == 0)
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                        &copied);
    text.resize(copied);
    // One line per control: line breaks in a text become spaces.
    const auto lineBreak = [](wchar_t c) { return c == L'\r' || c == L'\n'; };
    std::replace_if(text.begin(), text.end(), lineBreak, L' ');
    return text;
}

std::wstring classOf(HWND window)
{
    wchar_t name[256] {};
    GetClassNameW(window, name, 256);
    return name;
}

void print(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

BOOL CALLBACK printControl(HWND control, LPARAM)
{
    if (IsWindowVisible(control) != FALSE)
        print(utf8(classOf(control)) + ": " + utf8(textOf(control)));
    return TRUE;
}

BOOL CALLBACK printWindow(HWND window, LPARAM)
{
    if (IsWindowVisible(window) == FALSE)
        return TRUE;
    print("window: " + utf8(textOf(window)));
    EnumChildWindows(window, printControl, 0);
    return TRUE;
}

} // namespace

int main()
{
    EnumWindows(printWindow, 0);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
