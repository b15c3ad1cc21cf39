#include "headerexamples.h"
#include "input.h"

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>
#include <string>

using namespace zolk;
using zolk::testsupport::headerExamples;

namespace {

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
    return "?";
}

unsigned modifierOf(char letter)
{
    switch (letter) {
    case 'a':
        return web::ModifierAlt;
    case 'c':
        return web::ModifierControl;
    case 'm':
        return web::ModifierMeta;
    case 's':
        return web::ModifierShift;
    default:
        return 0;
    }
}

unsigned modifiersOf(const std::string& letters)
{
    return std::accumulate(letters.begin(), letters.end(), 0U,
                           [](unsigned sum, char letter) { return sum | modifierOf(letter); });
}

} // namespace

TEST(Input, keyNamedHeaderExamples)
{
    const auto examples = headerExamples("input.h", "keyNamed");
    ASSERT_GE(examples.size(), 5U);
    for (const auto& [input, expected] : examples) {
        std::istringstream words(input);
        std::string letters;
        std::string key;
        words >> letters >> key;
        EXPECT_STREQ(keyName(web::keyNamed(key, modifiersOf(letters))), expected.c_str()) << input;
    }
}

TEST(Input, controlNamed)
{
    for (std::size_t i = 0; i < form::ControlCount; ++i)
        EXPECT_EQ(web::controlNamed(form::kControls.at(i).name), static_cast<form::ControlIndex>(i));
    for (const char* name : { "", "Form1", "progress", "A", "cancel" })
        EXPECT_EQ(web::controlNamed(name), form::ControlCount) << name;
}

struct InputRow {
    const char* name;
    const char* type;
    const char* key;
    const char* control;
    unsigned modifiers;
    bool inDialog;
    form::InputKind kind;
    form::Key expectedKey;
    form::ControlIndex expectedControl;
};

const InputRow kInputRows[] = {
    { "Enter in b", "keydown", "Enter", "b", 0, false, form::InputKind::KeyDown, form::Key::Enter, form::ControlB },
    { "Enter on Trouver", "keydown", "Enter", "Trouver", 0, false, form::InputKind::KeyDown, form::Key::Enter,
      form::ControlTrouver },
    { "Alt+T in a", "keydown", "t", "a", web::ModifierAlt, false, form::InputKind::KeyDown, form::Key::AccessKey,
      form::ControlA },
    { "Esc let go in r", "keyup", "Escape", "r", 0, false, form::InputKind::KeyUp, form::Key::Escape, form::ControlR },
    { "a letter, nothing focused", "keydown", "x", "", 0, false, form::InputKind::KeyDown, form::Key::Other,
      form::ControlCount },
    { "a click on Trouver", "click", "", "Trouver", 0, false, form::InputKind::Pointer, form::Key::Other,
      form::ControlTrouver },
    { "a paste into a", "paste", "", "a", 0, false, form::InputKind::Pointer, form::Key::Other, form::ControlA },
    { "the wheel over the page", "wheel", "", "", 0, false, form::InputKind::Pointer, form::Key::Other,
      form::ControlCount },
    { "Esc in a dialog", "keydown", "Escape", "", 0, true, form::InputKind::Other, form::Key::Other,
      form::ControlCount },
    { "a click in a dialog", "mousedown", "", "", 0, true, form::InputKind::Other, form::Key::Other,
      form::ControlCount },
    { "a focus change", "focus", "", "a", 0, false, form::InputKind::Other, form::Key::Other, form::ControlA },
};

TEST(Input, toUserInput)
{
    for (const InputRow& row : kInputRows) {
        SCOPED_TRACE(row.name);
        const form::UserInput input = web::toUserInput(row.type, row.key, row.modifiers, row.control, row.inDialog);
        EXPECT_EQ(input.kind, row.kind);
        EXPECT_STREQ(keyName(input.key), keyName(row.expectedKey));
        EXPECT_EQ(input.control, row.expectedControl);
    }
}
