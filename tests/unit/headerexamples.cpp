#include "headerexamples.h"

#include <fstream>
#include <stdexcept>

namespace zolk::testsupport {
namespace {

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// "\"1 2\\t\"" -> "1 2<tab>"; anything not quoted stays as it is.
std::string unquoted(const std::string& text)
{
    if (text.size() < 2 || text.front() != '"' || text.back() != '"')
        return text;
    std::string result;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            c = text[++i];
            c = c == 't' ? '\t' : c == 'n' ? '\n' : c;
        }
        result += c;
    }
    return result;
}

} // namespace

std::vector<HeaderExample> headerExamples(const std::string& header, const std::string& function)
{
    std::ifstream file(std::string(ZOLK_HEADER_DIR) + "/" + header);
    if (!file)
        throw std::runtime_error("cannot open " + header);
    const std::string heading = "// Examples of " + function + ":";
    std::vector<HeaderExample> examples;
    bool inList = false;
    for (std::string line; std::getline(file, line);) {
        if (line == heading) {
            inList = true;
            continue;
        }
        const auto arrow = line.find(" -> ");
        if (!inList)
            continue;
        if (!line.starts_with("//   ") || arrow == std::string::npos)
            break;
        examples.push_back({ unquoted(trimmed(line.substr(2, arrow - 2))), unquoted(trimmed(line.substr(arrow + 4))) });
    }
    return examples;
}

} // namespace zolk::testsupport
