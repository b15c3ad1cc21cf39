// What the desktop programs show for pairs of field texts, as the form
// library gives it, for the page's tests to hold the page to:
//   zolk_weboutcomes < PAIRS > OUTCOMES
//   zolk_weboutcomes --layout    the window's grid: {"NAME": [left, top, width, height], ...} in twips
// PAIRS is a list of records "LENGTH_A LENGTH_B\n" followed by the two texts'
// UTF-8 bytes; OUTCOMES has one JSON object a line for each:
//   {"r": TEXT, "announcement": TEXT, "tip": TEXT}    a new result; its tip when r is too narrow
//   {"title": ..., "headline": ..., "spokenHeadline": ..., "detail": ..., "spokenDetail": ..., "field": NAME}
//                                                     a message

#include "findaction.h"
#include "outcome.h"
#include "pagemarkup.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

namespace form = zolk::form;
using zolk::web::jsonEscaped;

std::string quoted(std::string_view text)
{
    return "\"" + jsonEscaped(text) + "\"";
}

std::string outcomeLine(const std::string& textA, const std::string& textB)
{
    const form::PressOutcome outcome = form::pressOutcome(zolk::runFindAction(textA, textB), textA, textB);
    switch (outcome.kind) {
    case form::PressOutcome::Kind::NewResult:
        return "{\"r\": " + quoted(outcome.result.text) + ", \"announcement\": " + quoted(outcome.result.announcement)
            + ", \"tip\": " + quoted(form::resultToolTip(outcome.result, false)) + "}";
    case form::PressOutcome::Kind::Failure: {
        const form::Message& message = outcome.message;
        return "{\"title\": " + quoted(message.title) + ", \"headline\": " + quoted(message.headline.shown)
            + ", \"spokenHeadline\": " + quoted(message.headline.spoken)
            + ", \"detail\": " + quoted(message.detail.shown) + ", \"spokenDetail\": " + quoted(message.detail.spoken)
            + ", \"field\": " + quoted(form::kControls.at(message.field).name) + "}";
    }
    case form::PressOutcome::Kind::Nothing:
        break;
    }
    return "{}";
}

std::string twipBox(std::string_view name, const form::TwipRect& box)
{
    return quoted(name) + ": [" + std::to_string(box.left) + ", " + std::to_string(box.top) + ", "
        + std::to_string(box.width) + ", " + std::to_string(box.height) + "]";
}

std::string layoutLine()
{
    std::string line = "{" + twipBox(form::kWindowName, { 0, 0, form::kClientWidthTwips, form::kClientHeightTwips });
    for (const form::ControlSpec& control : form::kControls)
        line += ", " + twipBox(control.name, control.twips);
    return line + "}";
}

int outcomes()
{
    std::ios::sync_with_stdio(false);
    std::size_t lengthA = 0;
    std::size_t lengthB = 0;
    int pairs = 0;
    while (std::cin >> lengthA >> lengthB && std::cin.get() == '\n') {
        std::string textA(lengthA, '\0');
        std::string textB(lengthB, '\0');
        if (!std::cin.read(textA.data(), static_cast<std::streamsize>(lengthA))
            || !std::cin.read(textB.data(), static_cast<std::streamsize>(lengthB))) {
            std::fputs("zolk_weboutcomes: a record ends early\n", stderr);
            return 1;
        }
        std::cout << outcomeLine(textA, textB) << '\n';
        ++pairs;
    }
    if (!std::cin.eof() || pairs == 0) {
        std::fputs("zolk_weboutcomes: no pairs, or a record that is not one\n", stderr);
        return 1;
    }
    return std::cout.flush() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--layout") {
        std::cout << layoutLine() << '\n';
        return std::cout.flush() ? 0 : 1;
    }
    if (argc != 1) {
        std::fputs("usage: zolk_weboutcomes [--layout] < PAIRS\n", stderr);
        return 2;
    }
    return outcomes();
}
