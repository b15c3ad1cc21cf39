// Reads the "Examples of NAME:" lists out of the compute headers' comments,
// so that the tests check exactly what the comments promise.
#pragma once

#include <string>
#include <vector>

namespace zolk::testsupport {

struct HeaderExample {
    std::string input;    // the left of "->", string literals unquoted and unescaped
    std::string expected; // the right of "->", likewise
};

// The examples listed under "Examples of `function`:" in compute/`header`.
std::vector<HeaderExample> headerExamples(const std::string& header, const std::string& function);

} // namespace zolk::testsupport
