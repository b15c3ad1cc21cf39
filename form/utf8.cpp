/*
 * Decodes and encodes UTF-8 a character at a time, and shortens a text in its middle.
 * sequenceLength judges a lead byte alone; decodeUtf8 then checks the bytes left, each
 * continuation byte and the decoded value's range, and on any failure gives U+FFFD and moves just
 * one byte on. elidedMiddle walks the text only through decodeUtf8, so its cuts fall between
 * characters, and each ill-formed byte counts as one character.
 */
#include "utf8.h"

#include <array>

namespace zolk::form {
namespace {

// How many bytes the sequence a lead byte starts has; 0 for a byte that
// starts none (a continuation byte, or one no well-formed text holds).
int sequenceLength(unsigned char lead) noexcept
{
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out: they could only start an overlong two-byte form of an ASCII
    // character.
    if (lead >= 0xC2 && lead < 0xE0)
        return 2;
    if (lead >= 0xE0 && lead < 0xF0)
        return 3;
    // A lead above 0xF4 could only give a value past U+10FFFF.
    if (lead >= 0xF0 && lead < 0xF5)
        return 4;
    return 0;
}

} // namespace

char32_t decodeUtf8(std::string_view text, std::size_t& at) noexcept
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const int length = sequenceLength(byte(at));
    // A sequence cut off by the end of the text is one bad byte, like a bad lead.
    if (length == 0 || text.size() - at < static_cast<std::size_t>(length)) {
        ++at;
        return kReplacementCharacter;
    }
    // The lead byte's payload: 7 bits of 1, 5 of 2, 4 of 3, 3 of 4.
    char32_t c = byte(at) & (length == 1 ? 0x7Fu : 0x7Fu >> length);
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0u) != 0x80u) {
            ++at;
            return kReplacementCharacter;
        }
        c = (c << 6) | (next & 0x3Fu);
    }
    constexpr std::array<char32_t, 5> kSmallest { 0, 0, 0x80, 0x800, 0x10000 };
    // Rejects overlong forms, such as E0 80 80 decoding to 0 (under 0x800), values past U+10FFFF,
    // and the surrogates D800 to DFFF.
    if (c < kSmallest.at(static_cast<std::size_t>(length)) || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
        ++at;
        return kReplacementCharacter;
    }
    at += static_cast<std::size_t>(length);
    return c;
}

// The form follows the value's size, with no check that `c` is a scalar value: U+00E9 gives C3 A9.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string elidedMiddle(std::string_view text, std::size_t ends)
{
    std::size_t headEnd = 0;
    std::size_t count = 0;
    // headEnd keeps the byte offset where character number `ends` starts, the end of the kept
    // head.
    for (std::size_t at = 0; at < text.size(); ++count) {
        if (count == ends)
            headEnd = at;
        static_cast<void>(decodeUtf8(text, at));
    }
    // With ends 2, "abcdefg" has 7 characters, over 5: headEnd is 2, the loop below skips 3
    // characters to byte 5, and the result is "ab…fg".
    if (count <= 2 * ends + 1)
        return std::string(text);
    std::size_t tailStart = headEnd;
    for (std::size_t skip = count - 2 * ends; skip > 0; --skip)
        static_cast<void>(decodeUtf8(text, tailStart));
    return std::string(text.substr(0, headEnd)) + "…" + std::string(text.substr(tailStart));
}

} // namespace zolk::form
