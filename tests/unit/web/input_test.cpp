/*
 * Checks how the page's key and event numbers become the form library's keys and inputs. keyOf is
 * held to the examples written in input.h. It is also held to a table of odd key numbers.
 * toUserInput is held to a table of events covering keys, pointer events, focus, dialogs and
 * unknown events. pageKey and pageEvent turn the table's names into the numbers the page passes,
 * so each row reads as the page's own words.
 */
#include "headerexamples.h"
#include "input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

using namespace zolk;
using zolk::testsupport::checkEachExample;
using zolk::testsupport::HeaderExample;
using zolk::testsupport::kAnyNumber;

namespace {

// Turns a key into its name, so EXPECT_STREQ can compare it with an example's result text and a
// failure shows names rather than numbers.
const char* keyName(form::Key key)
{
    switch (key) {
    case form::Key::Enter:
        return "Enter";
    case form::Key::Escape:
        return "Escape";
    case form::Key::AccessKey:
        return "AccessKey";
    case form::Key::CloseWindow:
        return "CloseWindow";
    case form::Key::Other:
        return "Other";
    }
    // Reached only for a value outside the five listed cases.
    return "?";
}

// The modifiers as the examples name them.
const std::pair<std::string_view, web::Modifier> kModifierNames[] = {
    { "Alt", web::ModifierAlt },
    { "Control", web::ModifierControl },
    { "Meta", web::ModifierMeta },
    { "Shift", web::ModifierShift },
};

// A key as the page numbers it: its character's code point, or -1 - its
// place among the named keys.
int pageKey(std::string_view key)
{
    const auto named = std::find(web::kNamedKeys.begin(), web::kNamedKeys.end(), key);
    if (named != web::kNamedKeys.end())
        return -1 - static_cast<int>(named - web::kNamedKeys.begin());
    // One byte gives its code point through unsigned char, so "x" gives 120 and a byte above 0x7F
    // gives 128 to 255, not a negative number. A text that is neither a named key nor one byte
    // gets the number one past the last named key. That covers a multibyte UTF-8 character and the
    // empty key of the pointer rows.
    return key.size() == 1 ? static_cast<unsigned char>(key.front()) : -1 - static_cast<int>(web::kNamedKeys.size());
}

int pageEvent(std::string_view type)
{
    const auto found = std::find(web::kInputEvents.begin(), web::kInputEvents.end(), type);
    // An event type not in kInputEvents gives -1.
    return found == web::kInputEvents.end() ? -1 : static_cast<int>(found - web::kInputEvents.begin());
}

} // namespace

TEST(Input, keyOfHeaderExamples)
{
    // The modifiers, then the key.
    checkEachExample("input.h", "keyOf", 10U, kAnyNumber, 1U, [](const HeaderExample& example) {
        unsigned modifiers = 0;
        // Stopping at i + 1 keeps the last argument, the key, out of the modifier loop.
        for (std::size_t i = 0; i + 1 < example.arguments.size(); ++i) {
            const auto named = std::find_if(std::begin(kModifierNames), std::end(kModifierNames),
                                            [&](const auto& name) { return name.first == example.arguments[i]; });
            // An ASSERT in the lambda returns from the lambda only, so an unknown modifier name
            // skips just that example's check.
            ASSERT_NE(named, std::end(kModifierNames)) << "no modifier " << example.arguments[i];
            // ORing makes order and repetition irrelevant: "Shift Control" and "Control Shift"
            // both give ModifierControl | ModifierShift.
            modifiers |= named->second;
        }
        EXPECT_STREQ(keyName(web::keyOf(pageKey(example.arguments.back()), modifiers)), example.results[0].c_str());
    });
}

struct KeyCodeRow {
    const char* name;
    int key;
    form::Key expected;
};

// Numbers that no named key has, and characters beyond Latin-1.
TEST(Input, keyOfOddNumbers)
{
    // Alt is held in each row, so an expected Other shows that Alt with any of these numbers makes
    // no AccessKey.
    const KeyCodeRow rows[] = {
        { "past the named keys", -1 - static_cast<int>(web::kNamedKeys.size()), form::Key::Other },
        { "the lowest number", std::numeric_limits<int>::min(), form::Key::Other },
        { "a t with a cedilla", 0x163, form::Key::Other },
        { "an emoji", 0x1F600, form::Key::Other },
    };
    for (const KeyCodeRow& row : rows)
        EXPECT_EQ(web::keyOf(row.key, web::ModifierAlt), row.expected) << row.name;
}

struct InputRow {
    const char* name;
    const char* type;
    const char* key;
    int control;
    unsigned modifiers;
    bool inDialog;
    form::InputKind kind;
    form::Key expectedKey;
    form::ControlIndex expectedControl;
};

// A control of -1 means nothing has the focus. An expected control of ControlCount means the input
// names no control. That covers no focus, a control past the last, an input inside a dialog and an
// event the page does not hand over.
const InputRow kInputRows[] = {
    { "Enter in b", "keydown", "Enter", form::ControlB, 0, false, form::InputKind::KeyDown, form::Key::Enter,
      form::ControlB },
    { "Enter on Trouver", "keydown", "Enter", form::ControlTrouver, 0, false, form::InputKind::KeyDown,
      form::Key::Enter, form::ControlTrouver },
    { "Alt+T in a", "keydown", "t", form::ControlA, web::ModifierAlt, false, form::InputKind::KeyDown,
      form::Key::AccessKey, form::ControlA },
    { "Esc let go in r", "keyup", "Escape", form::ControlR, 0, false, form::InputKind::KeyUp, form::Key::Escape,
      form::ControlR },
    { "a letter, nothing focused", "keydown", "x", -1, 0, false, form::InputKind::KeyDown, form::Key::Other,
      form::ControlCount },
    { "a letter, a control past the last", "keydown", "x", form::ControlCount + 3, 0, false, form::InputKind::KeyDown,
      form::Key::Other, form::ControlCount },
    { "a click on Trouver", "click", "", form::ControlTrouver, 0, false, form::InputKind::Pointer, form::Key::Other,
      form::ControlTrouver },
    { "a paste into a", "paste", "", form::ControlA, 0, false, form::InputKind::Pointer, form::Key::Other,
      form::ControlA },
    { "the wheel over the page", "wheel", "", -1, 0, false, form::InputKind::Pointer, form::Key::Other,
      form::ControlCount },
    { "Esc in a dialog", "keydown", "Escape", -1, 0, true, form::InputKind::Other, form::Key::Other,
      form::ControlCount },
    { "a click in a dialog", "mousedown", "", -1, 0, true, form::InputKind::Other, form::Key::Other,
      form::ControlCount },
    { "an event the page does not hand over", "focus", "", form::ControlA, 0, false, form::InputKind::Other,
      form::Key::Other, form::ControlCount },
};

TEST(Input, toUserInput)
{
    for (const InputRow& row : kInputRows) {
        SCOPED_TRACE(row.name);
        const form::UserInput input
            = web::toUserInput(pageEvent(row.type), pageKey(row.key), row.modifiers, row.control, row.inDialog);
        EXPECT_EQ(input.kind, row.kind);
        // Keys are compared by name, so a failure shows which key came out.
        EXPECT_STREQ(keyName(input.key), keyName(row.expectedKey));
        EXPECT_EQ(input.control, row.expectedControl);
    }
}
