/*
 * Tests the UTF-8 and UTF-16 conversions of text.h. The examples written in text.h are checked
 * through checkEachExample, with codeUnits reading their UTF-16 side from hex. Table rows cover
 * text that converts back unchanged and lone surrogates that become U+FFFD. Separate cases cover
 * ill-formed UTF-8 and a round trip of a megabyte.
 */
#include "headerexamples.h"
#include "text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

using namespace zolk::win32;
using zolk::testsupport::checkEachExample;
using zolk::testsupport::HeaderExample;
using zolk::testsupport::kAnyNumber;

namespace {

// {"0052", "00E9"} -> L"R\u00e9": the header writes UTF-16 as its code
// units in hex, one item each, and as "" when there are none.
std::wstring codeUnits(const std::vector<std::string>& items)
{
    // A single empty item is how the header writes empty UTF-16, and from_chars would reject "" as
    // a code unit.
    if (items == std::vector<std::string> { "" })
        return {};
    std::wstring units;
    for (const std::string& item : items) {
        unsigned unit = 0;
        // The check below needs exactly four hex digits, all consumed: "00E9" gives 0xE9, while
        // "E9" or "00E9x" fails.
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), unit, 16);
        EXPECT_TRUE(item.size() == 4 && error == std::errc() && end == item.data() + item.size())
            << "not a code unit in hex: " << item;
        units += static_cast<wchar_t>(unit);
    }
    return units;
}

TEST(Text, headerExamplesOfToUtf16)
{
    checkEachExample("text.h", "toUtf16", 4U, 1U, kAnyNumber, [](const HeaderExample& example) {
        // Here the one argument is UTF-8 text and the results are its code units.
        EXPECT_EQ(toUtf16(example.arguments[0]), codeUnits(example.results));
    });
}

TEST(Text, headerExamplesOfToUtf8)
{
    checkEachExample("text.h", "toUtf8", 5U, kAnyNumber, 1U, [](const HeaderExample& example) {
        // Here the arguments are code units and the single result is the UTF-8 text.
        EXPECT_EQ(toUtf8(codeUnits(example.arguments)), example.results[0]);
    });
}

struct Utf16Row {
    const char* name;
    // Views, not strings: a table of strings could throw as the program starts.
    std::wstring_view utf16;
    std::string_view utf8;
};

// UTF-16 that is not well-formed comes out as U+FFFD; the rest round-trips.
constexpr Utf16Row kUtf16Rows[] = {
    { "accented", L"R\u00e9sultat", "R\xc3\xa9sultat" },
    { "surrogatePair",
      L"1\xd83d\xde00"
      L"2",
      "1\xf0\x9f\x98\x80"
      "2" },
    { "rightToLeft", L"\u05d0\u05d1 12", "\xd7\x90\xd7\x91 12" },
    { "embeddedNul",
      std::wstring_view(L"1\0"
                        L"2",
                        3),
      std::string_view("1\0"
                       "2",
                       3) },
    { "loneHighSurrogate",
      L"1\xd83d"
      L"2",
      "1\xef\xbf\xbd"
      "2" },
    { "loneLowSurrogate", L"\xde00", "\xef\xbf\xbd" },
};

TEST(Text, toUtf8Rows)
{
    for (const Utf16Row& row : kUtf16Rows) {
        // Names the failing row, since one test walks every row.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(toUtf8(row.utf16), row.utf8);
    }
}

TEST(Text, illFormedUtf8BecomesReplacementCharacters)
{
    // 0xFF never starts valid UTF-8, so it becomes one U+FFFD and the "1" after it survives.
    EXPECT_EQ(toUtf16("\xff"
                      "1"),
              L"\xfffd"
              L"1");
    // 0xC3 opens a two-byte sequence that ends early.
    EXPECT_EQ(toUtf16("\xc3"), L"\xfffd");
}

TEST(Text, aMegabyteRoundTrips)
{
    // 1 << 20 is 1048576 code units.
    const std::wstring digits(1 << 20, L'7');
    EXPECT_EQ(toUtf16(toUtf8(digits)), digits);
}

} // namespace
