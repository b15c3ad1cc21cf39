// Text at the edge of the Win32 front-end: the platform speaks UTF-16, the
// form library UTF-8. Ill-formed input becomes U+FFFD, never an error.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace zolk::win32 {

// Examples of toUtf16:
//   ""          -> ""
//   "ZOLK 1"    -> "ZOLK 1"
//   "Résultat"  -> "Résultat"
//   "😀"        -> "😀"
[[nodiscard]] std::wstring toUtf16(std::string_view utf8);

// Examples of toUtf8:
//   ""          -> ""
//   "12"        -> "12"
//   "Résultat"  -> "Résultat"
//   "😀"        -> "😀"
[[nodiscard]] std::string toUtf8(std::wstring_view utf16);

// The whole text of a window, whatever its length.
[[nodiscard]] std::wstring windowText(HWND window);

} // namespace zolk::win32
