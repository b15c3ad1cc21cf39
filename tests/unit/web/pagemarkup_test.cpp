/*
 * Checks the page's markup builders against the form library's description of the window. The
 * escapers and captionMarkup are held to the examples in pagemarkup.h. controlsMarkup must list
 * each control in tab order with its text, accessible name or caption. filledTemplate must replace
 * each known @NAME@ and throw on anything else. layoutStyle must give one rule per window and
 * control in the desktop part and in the touch part, each with its fit's sizes.
 */
#include "headerexamples.h"
#include "pagefit.h"
#include "pagemarkup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

using namespace zolk;
using zolk::testsupport::checkEachExample;
using zolk::testsupport::HeaderExample;

namespace {

// Each example has one argument and one result, compared with what the function returns for it.
template<typename Function> void checkExamples(const char* name, std::size_t count, Function function)
{
    checkEachExample("pagemarkup.h", name, count, 1U, 1U, [&](const HeaderExample& example) {
        EXPECT_EQ(function(example.arguments[0]), example.results[0]);
    });
}

} // namespace

TEST(PageMarkup, headerExamples)
{
    checkExamples("htmlEscaped", 3, web::htmlEscaped);
    checkExamples("jsonEscaped", 3, web::jsonEscaped);
    checkExamples("captionMarkup", 3, web::captionMarkup);
}

TEST(PageMarkup, controlsComeInTabOrderWithTheirTextsAndNames)
{
    const std::string markup = web::controlsMarkup();
    // Each id must appear at or after the previous control's id, so the elements follow
    // form::tabOrder().
    std::size_t previous = 0;
    for (const form::ControlIndex index : form::tabOrder()) {
        const form::ControlSpec& control = form::kControls.at(index);
        SCOPED_TRACE(std::string(control.name));
        const std::size_t at = markup.find("id=\"" + std::string(control.name) + "\"");
        ASSERT_NE(at, std::string::npos);
        EXPECT_GE(at, previous);
        previous = at;
        const std::size_t end = markup.find('\n', at);
        // The element runs from its id to the end of its line. With no newline, end is npos and
        // substr takes the rest of the markup.
        const std::string element = markup.substr(at, end - at);
        if (control.kind == form::ControlKind::TextField) {
            EXPECT_NE(element.find("value=\"" + web::htmlEscaped(control.text) + "\""), std::string::npos) << element;
            EXPECT_NE(element.find("aria-label=\"" + web::htmlEscaped(control.accessibleName) + "\""),
                      std::string::npos)
                << element;
        } else if (control.kind == form::ControlKind::PushButton) {
            EXPECT_NE(element.find(web::captionMarkup(control.text)), std::string::npos) << element;
            EXPECT_NE(element.find(R"(accesskey="t")"), std::string::npos) << element; // &Trouver
        } else {
            EXPECT_NE(element.find(">" + web::htmlEscaped(control.text) + "<"), std::string::npos) << element;
        }
    }
}

struct TemplateRow {
    const char* name;
    const char* text;
    const char* filledStart; // what the filled text starts with
};

// Only the start of the filled text is compared, since @CONTROLS@ grows into the whole controls
// markup.
const TemplateRow kTemplateRows[] = {
    { "no name", "<p>rien</p>", "<p>rien</p>" },
    { "the title", "<title>@TITLE@</title>", "<title>Calcul de ZOLK</title>" },
    { "the window", "<div id=\"@FORM1@\">", "<div id=\"Form1\">" },
    { "the controls", "@CONTROLS@", "<input id=\"a\"" },
    { "the cancel button", "<b>@CANCEL@</b>", "<b>Annuler</b>" },
};

TEST(PageMarkup, filledTemplate)
{
    for (const TemplateRow& row : kTemplateRows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(web::filledTemplate(row.text).starts_with(row.filledStart)) << web::filledTemplate(row.text);
    }
}

TEST(PageMarkup, filledTemplateRefusesWhatItDoesNotKnow)
{
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "a throw aborts the WebAssembly build; the page's files are written on the host";
#endif
    // The three cases are an unknown name, an @ with no closing @, and a known name in the wrong
    // case.
    for (const char* text : { "@UNKNOWN@", "a @TITLE", "@title@" }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(static_cast<void>(web::filledTemplate(text)), std::runtime_error);
    }
}

namespace {

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // The search resumes past each match, so matches never overlap: "aaaa" holds "aa" twice, not
    // three times.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace

// One rule for Form1 and each control in either fit, the touch fit's under
// the query the engine goes by, each with the sizes of its fit.
TEST(PageMarkup, layoutStylePlacesEveryControlForEachFit)
{
    const std::string style = web::layoutStyle();
    // The text before the @media rule is the desktop fit, and the rest is the touch fit.
    const std::size_t media = style.find("@media " + form::touchMediaQuery() + " {\n");
    ASSERT_NE(media, std::string::npos) << style;
    const std::string desktop = style.substr(0, media);
    const std::string touch = style.substr(media);
    // Slot 0 holds the window's name; the transform fills the rest with the controls' names in
    // kControls order.
    std::array<std::string_view, form::ControlCount + 1> names { form::kWindowName };
    std::transform(form::kControls.begin(), form::kControls.end(), names.begin() + 1,
                   [](const form::ControlSpec& control) { return control.name; });
    for (const std::string_view name : names) {
        SCOPED_TRACE(std::string(name));
        // In the desktop part each control's rule begins with its left edge, while Form1's rule
        // does not.
        EXPECT_EQ(occurrences(desktop, "#" + std::string(name) + " { left: "), name == form::kWindowName ? 0U : 1U);
        EXPECT_EQ(occurrences(desktop, "#" + std::string(name) + " {"), 1U);
        EXPECT_EQ(occurrences(touch, "#" + std::string(name) + " {"), 1U);
    }
    for (const auto& [part, fit] :
         { std::pair { &desktop, form::PageFit::Desktop }, { &touch, form::PageFit::Touch } }) {
        const form::PageSizes sizes = form::pageSizes(fit);
        // Each part must set its own fit's font, target and margin sizes from form::pageSizes.
        EXPECT_NE(part->find("--zolk-font: " + std::to_string(sizes.fontPx)
                             + "px; --zolk-target: " + std::to_string(sizes.targetPx)
                             + "px; --zolk-margin: " + std::to_string(sizes.marginPx) + "px;"),
                  std::string::npos)
            << *part;
    }
}
