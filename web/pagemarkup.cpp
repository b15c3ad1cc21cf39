/*
 * Builds the page's texts from the form library: escaping helpers, captions with their access key
 * underlined, the controls' elements in tab order, the filled templates and layout.css.
 * filledTemplate takes every value from templateValues, whose CONTROLS entry comes from
 * controlsMarkup calling controlMarkup once per control. layoutStyle writes size custom properties
 * and desktop rules at the top level, then the touch ones inside the touch media query; coming
 * later, they win wherever that query matches. Desktop positions are computed here in whole
 * pixels, while touch widths are left as calc() on --x for the browser to work out.
 */
#include "pagemarkup.h"

#include "keys.h"
#include "pagefit.h"
#include "texts.h"

#include <array>
#include <cstdio>
#include <limits>
#include <map>
#include <stdexcept>

namespace zolk::web {
namespace {

// "&" marks the access key in a caption; "&&" is an ampersand shown as one.
constexpr char kAccessMark = '&';

// The value is HTML-escaped, so a quote inside it cannot end the attribute; the leading space lets
// callers append it right after a tag name, as in attribute("id", "Text1") giving ` id="Text1"`.
std::string attribute(std::string_view name, std::string_view value)
{
    return " " + std::string(name) + R"(=")" + htmlEscaped(value) + '"';
}

// What the page's template may name, and what it gets.
std::map<std::string, std::string, std::less<>> templateValues()
{
    // Each value is escaped for where it goes: HTML for text and attributes, JSON for the _JSON
    // entries, caption markup for the buttons. std::less<> lets filledTemplate look a string_view
    // up without building a string.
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
        { "DESCRIPTION", htmlEscaped(form::text::kPageDescription) },
        { "DESCRIPTION_JSON", jsonEscaped(form::text::kPageDescription) },
        { "LICENCES", htmlEscaped(form::text::kLicencesLink) },
    };
}

std::string px(int pixels)
{
    return std::to_string(pixels) + "px";
}

// A scale in pixels a twip, to the millionth.
std::string px(double pixelsPerTwip)
{
    std::array<char, 32> text {};
    std::snprintf(text.data(), text.size(), "%.6fpx", pixelsPerTwip);
    return text.data();
}

// The sizes the page's look takes from a fit, as custom properties.
std::string sizeProperties(form::PageFit fit)
{
    // One :root line per fit; the touch copy sits inside the media query, so it replaces the
    // desktop values there.
    const form::PageSizes sizes = form::pageSizes(fit);
    return ":root { --zolk-font: " + px(sizes.fontPx) + "; --zolk-target: " + px(sizes.targetPx)
        + "; --zolk-margin: " + px(sizes.marginPx) + "; }\n";
}

std::string rule(std::string_view name, std::string_view declarations)
{
    return "#" + std::string(name) + " { " + std::string(declarations) + " }\n";
}

// The desktop form: one scale, known once the needs are.
std::string desktopRules()
{
    // The same estimated needs feed both the grid scale and each control's place below.
    const auto needed = form::estimatedNeeds(form::kDesktopFontPx);
    const form::GridScale scale = form::gridScale(form::PageFit::Desktop, needed, 0);
    const form::PixelSize client = form::clientPixels(scale);
    std::string rules = rule(form::kWindowName, "width: " + px(client.width) + "; height: " + px(client.height) + ";");
    for (std::size_t i = 0; i < form::ControlCount; ++i) {
        const form::ControlSpec& control = form::kControls.at(i);
        // controlPlace may move or resize the scaled box to fit control i's estimated need; needed
        // is indexed like kControls.
        const form::PixelRect place
            = form::controlPlace(control.kind, form::toPixels(control.twips, scale), needed.at(i));
        std::string box = "left: " + px(place.left) + "; top: " + px(place.top) + ";";
        // Labels get only a position, so their width follows their text.
        if (control.kind != form::ControlKind::Label)
            box += " width: " + px(place.width) + "; height: " + px(place.height) + ";";
        rules += rule(control.name, box);
    }
    return rules;
}

// `twips` across the touch form, whose scale across (--x) follows the
// viewport's width.
std::string across(int twips)
{
    // across(1200) gives "calc(1200 * var(--x))".
    return "calc(" + std::to_string(twips) + " * var(--x))";
}

// The touch form: its scale across follows the viewport's width, which only
// the browser knows, so it is written as the stylesheet's own arithmetic on
// 100vw, unrounded; its scale down is fixed.
std::string touchRules()
{
    const auto needed = form::estimatedNeeds(form::kTouchFontPx);
    const form::GridScale least = form::gridScale(form::PageFit::Touch, needed, 0);
    // The least and most scales bound --x in the clamp below, and the fixed heights and tops come
    // from most.
    const form::GridScale most = form::gridScale(form::PageFit::Touch, needed, std::numeric_limits<int>::max() / 2);
    // Page margin and form frame on each side, hence twice.
    const int margins = 2 * (form::pageSizes(form::PageFit::Touch).marginPx + form::kFormFramePx);
    // --x is the viewport's width less the margins, divided by the client's width in twips, then
    // clamped; with 40px margins and 6000 twips, a 640px viewport gives 0.1px a twip before the
    // clamp.
    std::string rules
        = rule(form::kWindowName,
               "--x: clamp(" + px(least.x) + ", (100vw - " + px(margins) + ") / "
                   + std::to_string(form::kClientWidthTwips) + ", " + px(most.x) + "); width: "
                   + across(form::kClientWidthTwips) + "; height: " + px(form::clientPixels(most).height) + ";");
    for (std::size_t i = 0; i < form::ControlCount; ++i) {
        const form::ControlSpec& control = form::kControls.at(i);
        const form::TwipRect& twips = control.twips;
        const form::PixelRect box = form::toPixels(twips, most);
        // A label starts at its own left but no further right than its box's right edge less its
        // estimated width, and never left of 0px. Left 100 and width 50 twips at 0.1px, with a
        // 20px need, gives max(0px, min(10px, 15px - 20px)) = 0px.
        if (control.kind == form::ControlKind::Label) {
            // Moved left as controlPlace moves a caption wider than its box.
            rules += rule(control.name,
                          "left: max(0px, min(" + across(twips.left) + ", calc("
                              + std::to_string(twips.left + twips.width) + " * var(--x) - " + px(needed.at(i).width)
                              + "))); top: " + px(box.top) + ";");
            continue;
        }
        // Other controls scale across with --x for left and width, with top and height fixed in
        // pixels.
        rules += rule(control.name,
                      "left: " + across(twips.left) + "; top: " + px(box.top) + "; width: " + across(twips.width)
                          + "; height: " + px(box.height) + ";");
    }
    return rules;
}

} // namespace

std::string htmlEscaped(std::string_view text)
{
    std::string escaped;
    // The result is at least as long as the input.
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
        // Every other byte, UTF-8 included, is copied as it is.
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
        // Taken as unsigned so that UTF-8 bytes of 0x80 and up do not read as negative and fall
        // into the control-byte branch.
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
        // A lone "&" at the very end of the caption is shown as itself.
        if (caption[at] != kAccessMark || at + 1 == caption.size()) {
            markup += htmlEscaped(caption.substr(at, 1));
        } else if (caption[at + 1] == kAccessMark) {
            // For "&&", the first mark is skipped and the second is emitted as &amp;.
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
        // text on reload, no corrections, no spelling marks, no capitals.
        return "<input" + id + R"( type="text")" + attribute("value", control.text)
            + attribute("aria-label", control.accessibleName)
            + R"( autocomplete="off" autocorrect="off" spellcheck="false" autocapitalize="off">)";
    case form::ControlKind::PushButton: {
        // '\0' means the caption has no access letter, and then no accesskey attribute is written.
        const char key = form::accessLetterOf(control.text);
        // { &key, 1 } is a one-character view of the letter.
        return "<button" + id + R"( type="button")"
            + (key == '\0' ? std::string() : attribute("accesskey", { &key, 1 })) + ">" + captionMarkup(control.text)
            + "</button>";
    }
    case form::ControlKind::Label:
        return "<span" + id + ">" + htmlEscaped(control.text) + "</span>";
    }
    // Reached only for a kind outside the switch's cases; the exception fails the generator and so
    // the build.
    throw std::logic_error("a control of no known kind");
}

std::string controlsMarkup()
{
    std::string markup;
    // Document order is tab order, so the browser's Tab moves through the controls as the form
    // does.
    for (const form::ControlIndex index : form::tabOrder())
        markup += controlMarkup(form::kControls.at(index)) + "\n";
    return markup;
}

std::string layoutStyle()
{
    // Desktop rules first, then the touch media query, whose later rules win where it matches.
    return "/* Made by the build from the form's grid: where Form1's controls go before\n"
           "   the page's engine measures and corrects them. */\n"
        + sizeProperties(form::PageFit::Desktop) + desktopRules() + "@media " + form::touchMediaQuery() + " {\n"
        + sizeProperties(form::PageFit::Touch) + touchRules() + "}\n";
}

std::string filledTemplate(std::string_view text)
{
    // The map, controls markup included, is built in full on each call, whichever names the
    // template uses.
    const auto values = templateValues();
    std::string filled;
    std::size_t at = 0;
    // Each pair of @ encloses a name: "<title>@TITLE@</title>" copies "<title>", then the escaped
    // title, and "</title>" comes at the end. "@@" gives an empty name, which the map lacks, so it
    // throws.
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
        // Scanning resumes after the closing @, so inserted values are never scanned again.
        at = close + 1;
    }
    // The text after the last pair, or all of it when there is no @, is appended as it is.
    return filled.append(text.substr(at));
}

} // namespace zolk::web
