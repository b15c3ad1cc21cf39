#include "pagemarkup.h"

#include "keys.h"
#include "texts.h"

#include <map>
#include <stdexcept>

namespace zolk::web {
namespace {

// "&" marks the access key in a caption; "&&" is an ampersand shown as one.
constexpr char kAccessMark = '&';

std::string attribute(std::string_view name, std::string_view value)
{
    return " " + std::string(name) + R"(=")" + htmlEscaped(value) + '"';
}

// What the page's template may name, and what it gets.
std::map<std::string, std::string, std::less<>> templateValues()
{
    return {
        { "TITLE", htmlEscaped(form::text::kWindowTitle) },
        { "TITLE_JSON", jsonEscaped(form::text::kWindowTitle) },
        { "FORM1", htmlEscaped(form::kWindowName) },
        { "CONTROLS", controlsMarkup() },
        { "PROGRESS_TITLE", htmlEscaped(form::text::kProgressTitle) },
        { "PROGRESS_LINE", htmlEscaped(form::text::kProgressLine) },
        { "PROGRESS_BAR_NAME", htmlEscaped(form::text::kProgressBarName) },
        { "CANCEL", captionMarkup(form::text::kCancelCaption) },
        { "OK", captionMarkup(form::text::kOkCaption) },
    };
}

} // namespace

std::string htmlEscaped(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string jsonEscaped(std::string_view text)
{
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            escaped += '\\';
            escaped += c;
        } else if (byte < 0x20) {
            escaped += "\\u00";
            escaped += kHex[byte >> 4U];
            escaped += kHex[byte & 0xFU];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string captionMarkup(std::string_view caption)
{
    std::string markup;
    for (std::size_t at = 0; at < caption.size(); ++at) {
        if (caption[at] != kAccessMark || at + 1 == caption.size()) {
            markup += htmlEscaped(caption.substr(at, 1));
        } else if (caption[at + 1] == kAccessMark) {
            markup += htmlEscaped(caption.substr(++at, 1));
        } else {
            markup += "<u>" + htmlEscaped(caption.substr(++at, 1)) + "</u>";
        }
    }
    return markup;
}

std::string controlMarkup(const form::ControlSpec& control)
{
    const std::string id = attribute("id", control.name);
    switch (control.kind) {
    case form::ControlKind::TextField:
        // Nothing the browser would keep or change on its own: no restored
        // text on reload, no spelling marks, no capitals.
        return "<input" + id + R"( type="text")" + attribute("value", control.text)
            + attribute("aria-label", control.accessibleName)
            + R"( autocomplete="off" spellcheck="false" autocapitalize="off">)";
    case form::ControlKind::PushButton: {
        const char key = form::accessLetterOf(control.text);
        return "<button" + id + R"( type="button")"
            + (key == '\0' ? std::string() : attribute("accesskey", { &key, 1 })) + ">" + captionMarkup(control.text)
            + "</button>";
    }
    case form::ControlKind::Label:
        return "<span" + id + ">" + htmlEscaped(control.text) + "</span>";
    }
    throw std::logic_error("a control of no known kind");
}

std::string controlsMarkup()
{
    std::string markup;
    for (const form::ControlIndex index : form::tabOrder())
        markup += controlMarkup(form::kControls.at(index)) + "\n";
    return markup;
}

std::string filledTemplate(std::string_view text)
{
    const auto values = templateValues();
    std::string filled;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('@', at);
        if (open == std::string_view::npos)
            break;
        const std::size_t close = text.find('@', open + 1);
        if (close == std::string_view::npos)
            throw std::runtime_error("an @ with no closing @ in the template");
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const auto value = values.find(name);
        if (value == values.end())
            throw std::runtime_error("the template names @" + std::string(name) + "@, which the page does not know");
        filled.append(text.substr(at, open - at)).append(value->second);
        at = close + 1;
    }
    return filled.append(text.substr(at));
}

} // namespace zolk::web
