// Reads the "Examples of NAME:" lists out of a library's header comments,
// so that the tests check exactly what the comments promise.
#pragma once

#include <string>
#include <vector>

namespace zolk::testsupport {

struct HeaderExample {
    std::string input; // the left of "->", string literals unquoted and unescaped
    std::string expected; // the right of "->", likewise
};

// The examples listed under "Examples of `function`:" in `header`, in the
// library folder the test is built for (ZOLK_HEADER_DIR).
std::vector<HeaderExample> headerExamples(const std::string& header, const std::string& function);

} // namespace zolk::testsupport
