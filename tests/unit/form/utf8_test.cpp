/*
 * Checks decodeUtf8, appendUtf8 and elidedMiddle, each against a table of rows. decodedAll reads a
 * whole string by calling decodeUtf8 until the position reaches the end. The rows show that each
 * ill-formed byte becomes one replacement character, and elidedMiddle counts decoded characters,
 * not bytes.
 */
#include "utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zolk::form;

namespace {

struct DecodeRow {
    const char* name;
    std::string text;
    std::vector<char32_t> characters; // as read, one after the other
};

// Ends only because each decodeUtf8 call moves `at` forward by at least one byte; the rows show
// one replacement and one byte for each bad byte.
std::vector<char32_t> decodedAll(std::string_view text)
{
    std::vector<char32_t> characters;
    for (std::size_t at = 0; at < text.size();)
        characters.push_back(decodeUtf8(text, at));
    return characters;
}

// Overlong forms, encoded surrogates and values beyond U+10FFFF give one replacement per byte,
// such as three for ED A0 80, rather than one for the whole sequence.
TEST(DecodeUtf8, readsEachCharacterOrOneReplacementAByte)
{
    const DecodeRow rows[] = {
        { "ASCII", "a1", { U'a', U'1' } },
        { "two bytes", "é", { U'é' } },
        { "three bytes", "…", { U'…' } },
        { "four bytes", "😀", { U'😀' } },
        { "empty", "", {} },
        { "stray continuation byte", "1\x80", { U'1', kReplacementCharacter } },
        { "cut-off sequence", "\xE2\x82", { kReplacementCharacter, kReplacementCharacter } },
        { "overlong slash", "\xC0\xAF", { kReplacementCharacter, kReplacementCharacter } },
        { "encoded surrogate",
          "\xED\xA0\x80",
          { kReplacementCharacter, kReplacementCharacter, kReplacementCharacter } },
        { "beyond U+10FFFF",
          "\xF4\x90\x80\x80",
          { kReplacementCharacter, kReplacementCharacter, kReplacementCharacter, kReplacementCharacter } },
        { "a lead byte before ASCII",
          "\xC3"
          "a",
          { kReplacementCharacter, U'a' } },
    };
    for (const auto& row : rows)
        EXPECT_EQ(decodedAll(row.text), row.characters) << row.name;
}

struct EncodeRow {
    const char* name;
    char32_t character;
    std::string utf8;
};

TEST(AppendUtf8, writesEachLength)
{
    const EncodeRow rows[] = {
        { "one byte", U'a', "a" },     { "last of one byte", U'\u007F', "\x7F" },
        { "two bytes", U'é', "é" },    { "three bytes", U'€', "€" },
        { "four bytes", U'😀', "😀" }, { "the last scalar value", U'\U0010FFFF', "\xF4\x8F\xBF\xBF" },
    };
    for (const auto& row : rows) {
        // Starting from "<" checks that appendUtf8 appends to the string rather than overwriting
        // it.
        std::string out = "<";
        appendUtf8(out, row.character);
        EXPECT_EQ(out, "<" + row.utf8) << row.name;
    }
}

struct ElisionRow {
    const char* name;
    std::string text;
    std::size_t ends;
    std::string shown;
};

// The text stays whole unless it is longer than 2 × ends + 1 characters: five letters with ends 2
// stay, six become "ab…ef". Zero ends leaves only "…", and each é, emoji or bad byte counts as one
// character.
TEST(ElidedMiddle, keepsBothEndsWholeCharacters)
{
    const ElisionRow rows[] = {
        { "short", "abc", 1, "abc" },
        { "exactly 2n+1", "abcde", 2, "abcde" },
        { "one more", "abcdef", 2, "ab…ef" },
        { "no ends", "abc", 0, "…" },
        { "empty", "", 3, "" },
        { "accents count once", "éééééé", 2, "éé…éé" },
        { "emoji count once", "😀😀😀😀😀😀", 2, "😀😀…😀😀" },
        { "ill-formed bytes count one each", "\xff\xfe\xfd\xfc\xfb\xfa", 2, "\xff\xfe…\xfb\xfa" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(elidedMiddle(row.text, row.ends), row.shown) << row.name;
}

} // namespace
