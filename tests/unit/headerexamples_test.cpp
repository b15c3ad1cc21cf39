/*
 * Tests the header-example reader and checkEach from headerexamples.h against headers the tests
 * write themselves. Each reader test writes a row's text to a TemporaryHeader, reads f's examples
 * with headerExamplesAt, and compares the items, or the runtime_error's message, with the row. The
 * checkEach tests send gtest failures into a TestPartResultArray through checkCaught, so the
 * failures checkEach must raise can be counted and read without failing the suite. The last tests
 * convert single items with numberItem and sizeItem and list the texts each must refuse.
 */
#include "headerexamples.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using zolk::testsupport::checkEach;
using zolk::testsupport::HeaderExample;
using zolk::testsupport::headerExamplesAt;
using zolk::testsupport::ItemCount;
using zolk::testsupport::kAnyNumber;
using zolk::testsupport::numberItem;
using zolk::testsupport::sizeItem;

namespace {

using Items = std::vector<std::string>;

// A header the test writes, under a name of its own: more than one run of
// the suite may share the temporary folder at a time.
class TemporaryHeader
{
public:
    explicit TemporaryHeader(const std::string& text)
        : m_path(uniquePath())
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before any reader opens the path. Binary mode writes each "\n" as one byte with no
        // translation, so the line numbers the fault rows expect match the file.
        std::ofstream(m_path, std::ios::binary) << text;
    }
    // Copies are deleted because two owners of one path would each remove the file, and the first
    // removal would take the header away from the other.
    TemporaryHeader(const TemporaryHeader&) = delete;
    TemporaryHeader& operator=(const TemporaryHeader&) = delete;
    ~TemporaryHeader()
    {
        // The error_code overload of remove reports a failure in this variable instead of throwing
        // it out of a destructor.
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }

    [[nodiscard]] const std::string& path() const { return m_path; }

private:
    static std::string uniquePath()
    {
        std::random_device random;
        // The name is built from two draws from random_device, so a clash needs both numbers of
        // another run to match.
        return (std::filesystem::temp_directory_path()
                / ("zolk-examples-" + std::to_string(random()) + "-" + std::to_string(random()) + ".h"))
            .string();
    }

    std::string m_path;
};

// One reading case: a header text, and the expected arguments and results of each example under
// "Examples of f:", in order.
struct ListRow {
    const char* name;
    const char* header;
    std::vector<Items> arguments; // each example's
    std::vector<Items> results;
};

// Each row covers one boundary of a list or one quoting rule. A list can end at another heading, a
// bare "//" line, code, or the end of a file with no final newline. Quoted texts come out unquoted
// and unescaped, with code points turned into their UTF-8 bytes.
TEST(HeaderExamplesReader, readsAList)
{
    // Every list reads f's examples.
    const ListRow rows[] = {
        { "one example", "// Examples of f:\n//   1 -> 2\n", { { "1" } }, { { "2" } } },
        { "several items a side", "// Examples of f:\n//   1 2 3 -> 4 5\n", { { "1", "2", "3" } }, { { "4", "5" } } },
        { "blanks and tabs between items", "// Examples of f:\n//   1   2\t->  3  \n", { { "1", "2" } }, { { "3" } } },
        { "bare words of any characters",
          "// Examples of f:\n//   -4 200x100 é -> inf none\n",
          { { "-4", "200x100", "é" } },
          { { "inf", "none" } } },
        { "the list under its own heading",
          "// Examples of g:\n//   1 -> 1\n\n// Examples of f:\n//   2 -> 2\n//   3 -> 3\n",
          { { "2" }, { "3" } },
          { { "2" }, { "3" } } },
        { "ended by a comment line", "// Examples of f:\n//   1 -> 1\n//\n//   2 -> 2\n", { { "1" } }, { { "1" } } },
        { "ended by code", "// Examples of f:\n//   1 -> 1\nint f(int);\n//   2 -> 2\n", { { "1" } }, { { "1" } } },
        { "ended by the end of the file", "// Examples of f:\n//   1 -> 1", { { "1" } }, { { "1" } } },
        { "a text with blanks",
          "// Examples of f:\n//   \"1 2\" x -> \" a b \"\n",
          { { "1 2", "x" } },
          { { " a b " } } },
        { "an empty text", "// Examples of f:\n//   \"\" -> \"\"\n", { { "" } }, { { "" } } },
        { "an arrow in quotes is a text",
          "// Examples of f:\n//   \"->\" \"a -> b\" -> 1\n",
          { { "->", "a -> b" } },
          { { "1" } } },
        { "a quoted word", "// Examples of f:\n//   \"12\" -> \"x\"\n", { { "12" } }, { { "x" } } },
        { "C escapes",
          R"(// Examples of f:
//   "\t" "\n" "\"" "\\" "a\\b" -> "\\t"
)",
          { { "\t", "\n", "\"", "\\", "a\\b" } },
          { { "\\t" } } },
        { "code points as UTF-8",
          R"(// Examples of f:
//   "\u0041" "\u00a0" "\u20AC" "\ufffd" -> "1\u00a0%"
)",
          { { "A", "\xc2\xa0", "\xe2\x82\xac", "\xef\xbf\xbd" } },
          { { "1\xc2\xa0%" } } },
        { "characters as they are in quotes",
          "// Examples of f:\n//   \"« 12 »\" -> \"'&<\"\n",
          { { "« 12 »" } },
          { { "'&<" } } },
    };
    for (const ListRow& row : rows) {
        SCOPED_TRACE(row.name);
        const TemporaryHeader header(row.header);
        const auto examples = headerExamplesAt(header.path(), "f");
        // The count is asserted first so that the loop never indexes past row.arguments or
        // row.results. An ASSERT returns from the whole test body, so a wrong count also skips the
        // remaining rows.
        ASSERT_EQ(examples.size(), row.arguments.size());
        for (std::size_t i = 0; i < examples.size(); ++i) {
            EXPECT_EQ(examples[i].arguments, row.arguments[i]) << examples[i].line;
            EXPECT_EQ(examples[i].results, row.results[i]) << examples[i].line;
            // The stored line keeps the comment marker and its three blanks, exactly as the header
            // writes it, so failure messages quote the header's own text.
            EXPECT_TRUE(examples[i].line.starts_with("//   ")) << examples[i].line;
        }
    }
}

// One header fault: the header text, the line the message must name after the path, and a fragment
// the message must contain.
struct FaultRow {
    const char* name;
    const char* header;
    int line; // the line the message names, 0 for the whole header
    const char* what; // a part of the message
};

// Every header is read for f's examples.
const FaultRow kFaultRows[] = {
    { "no heading", "// Examples of g:\n//   1 -> 1\n", 0, "no \"// Examples of f:\"" },
    { "a heading with another case", "// examples of f:\n//   1 -> 1\n", 0, "no \"// Examples of f:\"" },
    { "an empty header", "", 0, "no \"// Examples of f:\"" },
    { "no example under the heading", "// Examples of f:\nint f(int);\n", 2, "no example" },
    { "no example before the end", "// Examples of f:\n", 0, "no example" },
    { "the heading twice", "// Examples of f:\n//   1 -> 1\n// Examples of f:\n//   2 -> 2\n", 3, "a second" },
    { "a line without an arrow", "// Examples of f:\n//   1 -> 1\n//   2 3\n", 3, "no ->" },
    { "an arrow without blanks", "// Examples of f:\n//   1->1\n", 2, "no ->" },
    { "a blank line in the list", "// Examples of f:\n//   \n", 2, "no ->" },
    { "two arrows", "// Examples of f:\n//   1 -> 2 -> 3\n", 2, "a second ->" },
    { "no argument", "// Examples of f:\n//   -> 2\n", 2, "nothing on one side" },
    { "no result", "// Examples of f:\n//   1 ->\n", 2, "nothing on one side" },
    { "an unterminated quote", "// Examples of f:\n//   \"1 -> 2\n", 2, "unterminated quote" },
    { "a quote ending on a backslash", "// Examples of f:\n//   1 -> \"2\\\n", 2, "unterminated quote" },
    { "a word right after a quote", "// Examples of f:\n//   \"1\"2 -> 3\n", 2, "no blank after a closing quote" },
    { "a quote in a bare word", "// Examples of f:\n//   a\"b\" -> 3\n", 2, "a quote or a backslash" },
    { "a backslash in a bare word", "// Examples of f:\n//   a\\tb -> 3\n", 2, "a quote or a backslash" },
    { "an unknown escape", "// Examples of f:\n//   \"\\q\" -> 1\n", 2, "bad escape \\q" },
    { "a code point of three digits", "// Examples of f:\n//   \"\\u0a0\" -> 1\n", 2, "bad escape \\u" },
    { "a code point cut by the quote", "// Examples of f:\n//   \"\\u0a\" -> 1\n", 2, "bad escape \\u" },
    { "a code point not in hex", "// Examples of f:\n//   \"\\u00g0\" -> 1\n", 2, "bad escape \\u" },
    { "a surrogate", "// Examples of f:\n//   \"\\ud83d\" -> 1\n", 2, "a surrogate" },
    { "the fault past good lines", "// Examples of f:\n//   1 -> 1\n//   2 -> 2\n//   \"3 -> 3\n", 4,
      "unterminated quote" },
};

TEST(HeaderExamplesReader, throwsOnAFaultOfTheHeader)
{
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "a throw aborts the WebAssembly build; the reader is the same on the host";
#endif
    for (const FaultRow& row : kFaultRows) {
        SCOPED_TRACE(row.name);
        const TemporaryHeader header(row.header);
        // The expected prefix is the path, then ":N" only when the row names a line, then ": ".
        // The message must begin with exactly this prefix.
        const std::string where = header.path() + (row.line > 0 ? ":" + std::to_string(row.line) : "") + ": ";
        try {
            const auto examples = headerExamplesAt(header.path(), "f");
            // Reached only when the read returns instead of throwing. The number of examples it
            // read goes into the failure message.
            ADD_FAILURE() << "no throw; " << examples.size() << " examples read";
        } catch (const std::runtime_error& error) {
            // Only runtime_error is caught here. Any other exception type escapes the try, and
            // gtest reports it as an uncaught exception.
            const std::string message = error.what();
            EXPECT_TRUE(message.starts_with(where)) << message;
            EXPECT_NE(message.find(row.what), std::string::npos) << message;
        }
    }
}

TEST(HeaderExamplesReader, throwsOnAMissingHeader)
{
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "a throw aborts the WebAssembly build; the reader is the same on the host";
#endif
    // The TemporaryHeader is a temporary, so its file is written and removed within this
    // statement. Adding ".gone" gives a path in the temporary folder where no header was ever
    // written.
    const std::string path = TemporaryHeader("").path() + ".gone";
    EXPECT_THROW(static_cast<void>(headerExamplesAt(path, "f")), std::runtime_error);
}

// checkEach on f's examples in a header of `text`, its failures caught in
// `failures` rather than reported; returns the lines check was called on.
// The failures come with their traces, as gtest reports them.
template<typename Check>
std::vector<std::string> checkCaught(const std::string& text, std::size_t count, ItemCount arguments, ItemCount results,
                                     testing::TestPartResultArray& failures, const Check& check)
{
    // The header is read before the fake reporter is installed, so a throw from the read
    // propagates instead of being collected in failures.
    const TemporaryHeader header(text);
    const auto examples = headerExamplesAt(header.path(), "f");
    std::vector<std::string> checked;
    // From here to the return, every failure on this thread, fatal or not, goes into failures
    // instead of the running test. The normal reporter comes back when catcher goes out of scope.
    const testing::ScopedFakeTestPartResultReporter catcher(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    // The wrapping lambda records each line before passing the example on. checked therefore shows
    // exactly which examples checkEach reached before a fatal assertion returned from it.
    checkEach(examples, count, arguments, results, [&](const HeaderExample& example) {
        checked.push_back(example.line);
        check(example);
    });
    return checked;
}

// One checkEach case: the count and shape passed in, the lines check should reach, and the
// fragments of the single fatal failure, if any.
struct CheckRow {
    const char* name;
    const char* header;
    std::size_t count;
    ItemCount arguments;
    ItemCount results;
    Items checked; // the lines check is called on, in order
    Items fault; // the parts of the one fatal failure's message; none when nothing fails
};

const char* const kTwoAndOne = "// Examples of f:\n//   1 2 -> 3\n//   4 5 -> 9\n";
const char* const kOneThenTwoArguments = "// Examples of f:\n//   1 -> 1\n//   2 3 -> 5\n";
const char* const kOneThenTwoResults = "// Examples of f:\n//   1 -> 1\n//   2 -> 1 2\n";

// Worked row, "an argument more": kOneThenTwoArguments is passed with 1U arguments. The first
// example, "1 -> 1", fits and reaches check. The second holds two arguments, so ASSERT_EQ returns
// from checkEach with one fatal failure that names example.arguments.size() and, through the
// trace, the line "//   2 3 -> 5". A wrong count fails before the loop starts, so checked stays
// empty.
TEST(HeaderExamplesCheck, assertsTheCountAndEachExamplesShape)
{
    const CheckRow rows[] = {
        { "the count and shape", kTwoAndOne, 2, 2U, 1U, { "//   1 2 -> 3", "//   4 5 -> 9" }, {} },
        { "any number of arguments", kOneThenTwoArguments, 2, kAnyNumber, 1U, { "//   1 -> 1", "//   2 3 -> 5" }, {} },
        { "any number of results", kOneThenTwoResults, 2, 1U, kAnyNumber, { "//   1 -> 1", "//   2 -> 1 2" }, {} },
        { "an example more than the header's", kTwoAndOne, 3, 2U, 1U, {}, { "examples.size()", "3" } },
        { "an example fewer than the header's", kTwoAndOne, 1, 2U, 1U, {}, { "examples.size()", "1" } },
        { "an argument more",
          kOneThenTwoArguments,
          2,
          1U,
          1U,
          { "//   1 -> 1" },
          { "example.arguments.size()", "//   2 3 -> 5" } },
        { "an argument fewer", kTwoAndOne, 2, 3U, 1U, {}, { "example.arguments.size()", "//   1 2 -> 3" } },
        { "a result more",
          kOneThenTwoResults,
          2,
          1U,
          1U,
          { "//   1 -> 1" },
          { "example.results.size()", "//   2 -> 1 2" } },
        { "a result fewer", kTwoAndOne, 2, 2U, 2U, {}, { "example.results.size()", "//   1 2 -> 3" } },
        { "any number of arguments, results counted",
          kOneThenTwoResults,
          2,
          kAnyNumber,
          1U,
          { "//   1 -> 1" },
          { "example.results.size()", "//   2 -> 1 2" } },
        { "any number of results, arguments counted",
          kOneThenTwoArguments,
          2,
          1U,
          kAnyNumber,
          { "//   1 -> 1" },
          { "example.arguments.size()", "//   2 3 -> 5" } },
    };
    for (const CheckRow& row : rows) {
        SCOPED_TRACE(row.name);
        testing::TestPartResultArray failures;
        const Items checked
            = checkCaught(row.header, row.count, row.arguments, row.results, failures, [](const HeaderExample&) { });
        EXPECT_EQ(checked, row.checked);
        if (row.fault.empty()) {
            EXPECT_EQ(failures.size(), 0);
            continue;
        }
        // There can be at most one failure, because the first fatal assertion returns from
        // checkEach.
        ASSERT_EQ(failures.size(), 1);
        const testing::TestPartResult& failure = failures.GetTestPartResult(0);
        EXPECT_TRUE(failure.fatally_failed());
        // A failure message holds the failing expression, the expected value and the SCOPED_TRACE
        // lines. This lets both the expression text and the example's line be found in it.
        for (const std::string& part : row.fault)
            EXPECT_NE(std::string(failure.message()).find(part), std::string::npos) << failure.message();
    }
}

// Each example's failures are traced with its line, and a fatal one ends
// that example's check alone.
TEST(HeaderExamplesCheck, checksEveryExampleUnderItsLine)
{
    testing::TestPartResultArray failures;
    const Items checked
        = checkCaught(kTwoAndOne, 2, 2U, 1U, failures, [](const HeaderExample&) { FAIL() << "checked"; });
    EXPECT_EQ(checked, (Items { "//   1 2 -> 3", "//   4 5 -> 9" }));
    ASSERT_EQ(failures.size(), 2);
    for (int i = 0; i < failures.size(); ++i) {
        const testing::TestPartResult& failure = failures.GetTestPartResult(i);
        const std::string message = failure.message();
        EXPECT_TRUE(failure.fatally_failed());
        EXPECT_NE(message.find("checked"), std::string::npos) << message;
        // The i-th failure belongs to the i-th checked line, because check is called in the
        // header's order.
        EXPECT_NE(message.find(checked.at(static_cast<std::size_t>(i))), std::string::npos) << message;
    }
}

constexpr double kInf = std::numeric_limits<double>::infinity();

struct NumberRow {
    const char* name;
    const char* item;
    double value;
};

// EXPECT_EQ compares doubles exactly, so texts such as "0.0666667" and "1e-06" must read to the
// same double as the compiler's literal. The uint64 row reads the type's largest value, 2^64 - 1.
TEST(HeaderExamplesReader, readsNumberItems)
{
    const NumberRow rows[] = {
        { "whole", "12", 12 },          { "negative", "-4", -4 },    { "decimal", "0.0666667", 0.0666667 },
        { "exponent", "1e-06", 1e-06 }, { "infinity", "inf", kInf }, { "minus infinity", "-inf", -kInf },
    };
    for (const NumberRow& row : rows)
        EXPECT_EQ(numberItem<double>(row.item), row.value) << row.name;
    EXPECT_EQ(numberItem<int>("-1110"), -1110);
    EXPECT_EQ(numberItem<std::uint64_t>("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(sizeItem("200x100").width, 200);
    EXPECT_EQ(sizeItem("200x100").height, 100);
}

// Selects the reader that convert applies, so one table can mix all four item types.
enum class ItemKind { Int, Unsigned, Double, Size };

struct RefusedItemRow {
    const char* name;
    ItemKind kind;
    const char* item;
};

// Each branch discards the [[nodiscard]] result, because only whether the call throws matters to
// the caller.
void convert(ItemKind kind, const std::string& item)
{
    switch (kind) {
    case ItemKind::Int:
        static_cast<void>(numberItem<int>(item));
        break;
    case ItemKind::Unsigned:
        static_cast<void>(numberItem<std::uint64_t>(item));
        break;
    case ItemKind::Double:
        static_cast<void>(numberItem<double>(item));
        break;
    case ItemKind::Size:
        static_cast<void>(sizeItem(item));
        break;
    }
}

// The rows cover whole-item rules. A number must have no blank or line feed around or inside it
// and no trailing letters. An int must have no fraction and stay within int's range, and a uint64
// must stay below 2^64. A size must be exactly two numbers joined by a lower-case x.
TEST(HeaderExamplesReader, refusesWhatIsNoNumber)
{
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "a throw aborts the WebAssembly build; the reader is the same on the host";
#endif
    const RefusedItemRow rows[] = {
        { "empty", ItemKind::Double, "" },
        { "a word", ItemKind::Double, "none" },
        { "a leading blank", ItemKind::Double, " 1" },
        { "a leading line feed", ItemKind::Double, "\n1" },
        { "a trailing blank", ItemKind::Double, "1 " },
        { "trailing letters", ItemKind::Double, "12abc" },
        { "two numbers", ItemKind::Double, "1 2" },
        { "an empty int", ItemKind::Int, "" },
        { "a leading blank before an int", ItemKind::Int, " 1" },
        { "trailing letters after an int", ItemKind::Int, "12abc" },
        { "a fraction for an int", ItemKind::Int, "1.5" },
        { "beyond int", ItemKind::Int, "99999999999" },
        { "a negative unsigned", ItemKind::Unsigned, "-1" },
        { "beyond 64 bits", ItemKind::Unsigned, "18446744073709551616" },
        { "a width alone", ItemKind::Size, "200" },
        { "no height", ItemKind::Size, "200x" },
        { "no width", ItemKind::Size, "x100" },
        { "a capital X", ItemKind::Size, "200X100" },
        { "three sizes", ItemKind::Size, "200x100x1" },
    };
    for (const RefusedItemRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW(convert(row.kind, row.item), std::runtime_error);
    }
}

} // namespace
