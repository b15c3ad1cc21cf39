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

#include <cstdint>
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
