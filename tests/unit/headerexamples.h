// Reads the "Examples of NAME:" lists out of a library's header comments,
// so that the tests check exactly what the comments promise.
//
// A list is the line "// Examples of NAME:" and the lines right under it
// that begin with "//   ", one example a line:
//
//     //   ARG ARG ... -> RESULT RESULT ...
//
// Items are set apart by blanks, the arguments from the results by a bare
// "->", with one item at least on either side. An item is
//   - a double-quoted text when it holds a blank, a quote or a character
//     better escaped, or is empty: C escapes \t, \n, \", \\ and \uXXXX for
//     the code point XXXX in hex (the no-break space is \u00a0), any other
//     character as it is, UTF-8 in and out. Any item may be quoted, as the
//     texts a function takes are, to read as texts; "->" quoted is a text,
//     not the arrow;
//   - else a bare word: a number, a name, WxH; no quote nor backslash.
// The list ends at the first line that does not begin with "//   ". A line of
// the list that is no example, a missing heading, a heading given twice or
// with no example under it are faults of the header: the reader throws
// std::runtime_error, naming the header and the line.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zolk::testsupport {

struct HeaderExample {
    std::vector<std::string> arguments; // the items left of "->", quoted texts unquoted and unescaped
    std::vector<std::string> results; // the items right of it, likewise
    std::string line; // the line as the header writes it, for failure messages
};

// The examples listed under "Examples of `function`:" in `header`, in the
// library folder the test is built for (ZOLK_HEADER_DIR).
std::vector<HeaderExample> headerExamples(const std::string& header, const std::string& function);

// The same in the header file at `path`.
std::vector<HeaderExample> headerExamplesAt(const std::string& path, const std::string& function);

// How many items an example holds on one side of "->": a number, or
// kAnyNumber where the test reads a list of its own length (a key's
// modifiers, a text's code units) and checks the items itself.
using ItemCount = std::optional<std::size_t>;
inline constexpr ItemCount kAnyNumber = std::nullopt;

// Asserts that there are `count` examples, each holding `arguments` items
// left of "->" and `results` right of it, and calls check(example) on each
// under a trace of its line, so that every test of a list counts it and its
// shape before it reads an item. A wrong count or shape ends the checks: the
// test reads the items as it expects them. A fatal failure within check ends
// that example's check only, as in any function.
template<typename Check>
void checkEach(const std::vector<HeaderExample>& examples, std::size_t count, ItemCount arguments, ItemCount results,
               const Check& check)
{
    ASSERT_EQ(examples.size(), count);
    for (const HeaderExample& example : examples) {
        SCOPED_TRACE(example.line);
        if (arguments) {
            ASSERT_EQ(example.arguments.size(), *arguments);
        }
        if (results) {
            ASSERT_EQ(example.results.size(), *results);
        }
        check(example);
    }
}

// checkEach on the examples of `function` in `header`, as headerExamples
// reads them, traced with both names.
template<typename Check>
void checkEachExample(const std::string& header, const std::string& function, std::size_t count, ItemCount arguments,
                      ItemCount results, const Check& check)
{
    SCOPED_TRACE("the examples of " + function + " in " + header);
    checkEach(headerExamples(header, function), count, arguments, results, check);
}

// An item as a number, the whole item and nothing else (no blank, no sign
// where the type has none); throws std::runtime_error when it is not one.
// For int, std::uint64_t and double.
template<typename Number> [[nodiscard]] Number numberItem(const std::string& item);

// A WxH item, such as "200x100".
struct SizeItem {
    int width = 0;
    int height = 0;
};
[[nodiscard]] SizeItem sizeItem(const std::string& item);

} // namespace zolk::testsupport
