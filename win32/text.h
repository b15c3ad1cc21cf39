// Text at the edge of the Win32 front-end: the platform speaks UTF-16, the
// form library UTF-8. Ill-formed input becomes U+FFFD, never an error.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace zolk::win32 {

// Below, UTF-16 is written as its code units in hex, one item each, and as
// "" when there are none.
//
// Examples of toUtf16:
//   ""          -> ""
//   "ZOLK 1"    -> 005A 004F 004C 004B 0020 0031
//   "Ré"        -> 0052 00E9
//   "😀"        -> D83D DE00
[[nodiscard]] std::wstring toUtf16(std::string_view utf8);

// Examples of toUtf8:
//   ""          -> ""
//   0031 0032   -> "12"
//   0052 00E9   -> "Ré"
//   D83D DE00   -> "😀"
//   D83D 0032   -> "\ufffd2"
[[nodiscard]] std::string toUtf8(std::wstring_view utf16);

// The whole text of a window, whatever its length.
[[nodiscard]] std::wstring windowText(HWND window);

} // namespace zolk::win32
