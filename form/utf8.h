// Texts as the form library holds them, UTF-8, read a character at a time.
// Text that is not well-formed UTF-8 is read as U+FFFD for each byte that is
// not, never an error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zolk::form {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// The character at `text[at]`, `at` moved past it; an ill-formed sequence is
// one U+FFFD a byte, as its bytes cannot be trusted to belong together.
// `at` must be before the end.
[[nodiscard]] char32_t decodeUtf8(std::string_view text, std::size_t& at) noexcept;

// Appends `c`, a Unicode scalar value, in UTF-8.
void appendUtf8(std::string& out, char32_t c);

// The text with its middle left out, "…" in its place, when it has more than
// 2 * `ends` + 1 characters; the cut never splits a character.
[[nodiscard]] std::string elidedMiddle(std::string_view text, std::size_t ends);

} // namespace zolk::form
