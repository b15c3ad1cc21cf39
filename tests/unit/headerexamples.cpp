#include "headerexamples.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace zolk::testsupport {
namespace {

// An example line must begin with this prefix, and parsing starts just past it.
constexpr std::string_view kExampleStart = "//   ";
constexpr std::string_view kArrow = "->";

[[noreturn]] void fail(const std::string& where, const std::string& what)
{
    throw std::runtime_error(where + ": " + what);
}

// A fault of the example line `line`, at `where`.
[[noreturn]] void fail(const std::string& where, std::string_view line, const std::string& what)
{
    fail(where, what + ", in: " + std::string(line));
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Writes at most three bytes: four hex digits cap a code point at 0xFFFF and codePoint rejects
// surrogates. For example, 0xE9 gives C3 A9.
void appendUtf8(std::string& text, unsigned point)
{
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xc0 | point >> 6);
        text += static_cast<char>(0x80 | (point & 0x3f));
    } else {
        text += static_cast<char>(0xe0 | point >> 12);
        text += static_cast<char>(0x80 | (point >> 6 & 0x3f));
        text += static_cast<char>(0x80 | (point & 0x3f));
    }
}

// The four hex digits of a \u escape at `at`, as a code point UTF-8 can carry.
unsigned codePoint(std::string_view line, std::size_t at, const std::string& where)
{
    // substr stops at the line's end, so an escape near the end yields fewer than four digits,
    // which the size check rejects.
    const std::string_view digits = line.substr(at, 4);
    unsigned point = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), point, 16);
    // from_chars takes fewer digits: the escape wants four exactly.
    if (digits.size() != 4 || error != std::errc() || end != digits.data() + 4)
        fail(where, line, "bad escape \\u" + std::string(digits) + ", not four hex digits");
    if (point >= 0xd800 && point <= 0xdfff)
        fail(where, line, "bad escape \\u" + std::string(digits) + ", a surrogate and no code point");
    return point;
}

// The quoted text whose opening quote is at `at`; leaves `at` past its
// closing quote.
std::string quotedText(std::string_view line, std::size_t& at, const std::string& where)
{
    // Starts one past the opening quote and copies plain characters as they are.
    std::string text;
    for (++at; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"') {
            ++at;
            return text;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash as the last character leaves the loop and ends in "unterminated quote".
        if (++at == line.size())
            break;
        switch (line[at]) {
        case 't':
            text += '\t';
            break;
        case 'n':
            text += '\n';
            break;
        case '"':
        case '\\':
            text += line[at];
            break;
        case 'u':
            appendUtf8(text, codePoint(line, at + 1, where));
            // Skips the four digits; the loop's ++at then moves past the last one.
            at += 4;
            break;
        default:
            fail(where, line, std::string("bad escape \\") + line[at]);
        }
    }
    fail(where, line, "unterminated quote");
}

// Items are separated by blanks. A quoted item must be followed by a blank or the line's end. Only
// a bare "->" splits the line, so a quoted "->" is an ordinary item. For example, `"a b" 3 -> x`
// gives the arguments "a b" and 3 and the result x.
HeaderExample example(const std::string& line, const std::string& where)
{
    HeaderExample result { {}, {}, line };
    bool arrowSeen = false;
    for (std::size_t at = kExampleStart.size(); at < line.size();) {
        if (isBlank(line[at])) {
            ++at;
            continue;
        }
        std::string item;
        const bool bare = line[at] != '"';
        if (!bare) {
            item = quotedText(line, at, where);
            if (at < line.size() && !isBlank(line[at]))
                fail(where, line, "no blank after a closing quote");
        } else {
            const std::size_t start = at;
            while (at < line.size() && !isBlank(line[at]))
                ++at;
            item = line.substr(start, at - start);
            // A bare word with a quote or backslash is refused rather than read, since such a word
            // needs quotes to be read as meant.
            if (item.find_first_of("\"\\") != std::string::npos)
                fail(where, line, "a quote or a backslash in the bare word " + item + ", which wants quotes");
        }
        if (bare && item == kArrow) {
            if (arrowSeen)
                fail(where, line, "a second " + std::string(kArrow));
            arrowSeen = true;
        } else {
            (arrowSeen ? result.results : result.arguments).push_back(std::move(item));
        }
    }
    if (!arrowSeen)
        fail(where, line, "no " + std::string(kArrow) + " in an example");
    // Needs at least one item on each side of the arrow.
    if (result.arguments.empty() || result.results.empty())
        fail(where, line, "nothing on one side of " + std::string(kArrow));
    return result;
}

} // namespace

std::vector<HeaderExample> headerExamples(const std::string& header, const std::string& function)
{
    // Joins the directory named by ZOLK_HEADER_DIR and the header's name with "/".
    return headerExamplesAt(std::string(ZOLK_HEADER_DIR) + "/" + header, function);
}

std::vector<HeaderExample> headerExamplesAt(const std::string& path, const std::string& function)
{
    std::ifstream file(path);
    if (!file)
        fail(path, "cannot open it");
    const std::string heading = "// Examples of " + function + ":";
    std::vector<HeaderExample> examples;
    bool headingSeen = false;
    bool inList = false;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        // Lines count from 1, so each fault names the line a reader would look for.
        const std::string where = path + ":" + std::to_string(++number);
        // The heading must match the whole line, with no trailing blanks.
        if (line == heading) {
            // The tests read one list a name: a second one would go unchecked.
            if (headingSeen)
                fail(where, "a second \"" + heading + "\"");
            headingSeen = true;
            inList = true;
        } else if (inList && line.starts_with(kExampleStart)) {
            examples.push_back(example(line, where));
        } else if (inList) {
            if (examples.empty())
                fail(where, "no example under \"" + heading + "\"");
            inList = false;
        }
    }
    if (!headingSeen)
        fail(path, "no \"" + heading + "\"");
    // Covers a heading on the file's last line, which the loop never closes.
    if (examples.empty())
        fail(path, "no example under \"" + heading + "\"");
    return examples;
}

template<typename Number> Number numberItem(const std::string& item)
{
    Number value {};
    bool whole = false;
    if constexpr (std::is_floating_point_v<Number>) {
        // strtod, not from_chars: the WebAssembly build's library has no
        // from_chars for floating point. strtod skips leading blanks, which
        // an item must not have.
        char* end = nullptr;
        value = std::strtod(item.c_str(), &end);
        // strtod skips leading blanks, so the first character is checked by hand. The end check
        // rejects trailing text, so "1e3" passes while "1.5x" fails.
        whole = !item.empty() && std::isspace(static_cast<unsigned char>(item.front())) == 0
            && end == item.c_str() + item.size();
    } else {
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        // from_chars reads no leading blank or '+', so an item such as " 3" or "+3" fails the
        // whole-item check.
        whole = error == std::errc() && end == item.data() + item.size();
    }
    if (!whole)
        throw std::runtime_error("not a number: \"" + item + "\"");
    return value;
}

// These explicit instantiations make int, uint64_t and double versions available to files that
// only see the declaration.
template int numberItem<int>(const std::string&);
template std::uint64_t numberItem<std::uint64_t>(const std::string&);
template double numberItem<double>(const std::string&);

SizeItem sizeItem(const std::string& item)
{
    // Splits at the first 'x', so "640x480" gives 640 and 480; "640x480x2" fails because "480x2"
    // is not a whole number.
    const std::size_t by = item.find('x');
    if (by == std::string::npos)
        throw std::runtime_error("not WxH: \"" + item + "\"");
    return { numberItem<int>(item.substr(0, by)), numberItem<int>(item.substr(by + 1)) };
}

} // namespace zolk::testsupport
