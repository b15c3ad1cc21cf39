/*
 * Table-driven tests of keyAction, which turns one user input (its kind, its key and the control
 * it reaches) together with the form's press state into an action: each table sets one state
 * (idle, a press running, a message open) and streams each row's name into the failure message.
 * ControlCount in the control slot stands for the window itself rather than any control. The
 * access-key tests run accessLetterOf over the examples that checkEachExample draws from keys.h,
 * then check isAccessLetter on single typed characters.
 */
#include "headerexamples.h"
#include "keys.h"

#include <gtest/gtest.h>

using namespace zolk::form;
using zolk::testsupport::checkEachExample;
using zolk::testsupport::HeaderExample;

namespace {

// One case per row: the name only labels a failure, and the action defaults to Pass, the answer
// for any input the form leaves alone.
struct KeyRow {
    const char* name = nullptr;
    UserInput input;
    InputAction action = InputAction::Pass;
};

// Short aliases keep each table row on one line.
constexpr InputKind kDown = InputKind::KeyDown;
constexpr InputKind kUp = InputKind::KeyUp;
constexpr InputKind kPointer = InputKind::Pointer;
constexpr InputKind kOther = InputKind::Other;

// When idle, Enter presses Trouver only while Trouver holds the focus, and is swallowed everywhere
// else; the access key presses Trouver from any control or from the window. Key releases, Escape,
// typing, clicks and closing all pass on.
TEST(KeyAction, whenIdle)
{
    const KeyRow rows[] = {
        { "Enter on Trouver presses it", { kDown, Key::Enter, ControlTrouver }, InputAction::PressTrouver },
        { "Enter in a does nothing", { kDown, Key::Enter, ControlA }, InputAction::Swallow },
        { "Enter in b does nothing", { kDown, Key::Enter, ControlB }, InputAction::Swallow },
        { "Enter in r does nothing", { kDown, Key::Enter, ControlR }, InputAction::Swallow },
        { "Enter on the window itself does nothing", { kDown, Key::Enter, ControlCount }, InputAction::Swallow },
        { "Enter let go on Trouver", { kUp, Key::Enter, ControlTrouver }, InputAction::Pass },
        { "Alt+T in a presses Trouver", { kDown, Key::AccessKey, ControlA }, InputAction::PressTrouver },
        { "Alt+T on Trouver presses it", { kDown, Key::AccessKey, ControlTrouver }, InputAction::PressTrouver },
        { "Alt+T on the window presses Trouver", { kDown, Key::AccessKey, ControlCount }, InputAction::PressTrouver },
        { "Alt+T let go", { kUp, Key::AccessKey, ControlA }, InputAction::Pass },
        { "Esc stops nothing", { kDown, Key::Escape, ControlA }, InputAction::Pass },
        { "typing in a", { kDown, Key::Other, ControlA }, InputAction::Pass },
        { "Space on Trouver, natively", { kDown, Key::Other, ControlTrouver }, InputAction::Pass },
        { "a click on Trouver", { kPointer, Key::Other, ControlTrouver }, InputAction::Pass },
        { "a click in b", { kPointer, Key::Other, ControlB }, InputAction::Pass },
        { "Alt+F4", { kDown, Key::CloseWindow, ControlA }, InputAction::Pass },
        { "painting", { kOther, Key::Other, ControlCount }, InputAction::Pass },
    };
    for (const auto& row : rows)
        EXPECT_EQ(keyAction(row.input, PressState::Idle), row.action) << row.name;
}

// While a press runs, only an Escape key-down acts, cancelling from any control or the window.
// Every other key and click is swallowed, so nothing can start a second press. Closing the window
// and inputs of the Other kind, even the focus moving, still pass.
TEST(KeyAction, whileAPressRuns)
{
    const KeyRow rows[] = {
        { "Esc in a cancels", { kDown, Key::Escape, ControlA }, InputAction::Cancel },
        { "Esc on Trouver cancels", { kDown, Key::Escape, ControlTrouver }, InputAction::Cancel },
        { "Esc on the window cancels", { kDown, Key::Escape, ControlCount }, InputAction::Cancel },
        { "Esc let go", { kUp, Key::Escape, ControlA }, InputAction::Swallow },
        { "Alt+F4 closes the window", { kDown, Key::CloseWindow, ControlA }, InputAction::Pass },
        { "Enter on Trouver", { kDown, Key::Enter, ControlTrouver }, InputAction::Swallow },
        { "Alt+T", { kDown, Key::AccessKey, ControlA }, InputAction::Swallow },
        { "typing in a", { kDown, Key::Other, ControlA }, InputAction::Swallow },
        { "a key let go in b", { kUp, Key::Other, ControlB }, InputAction::Swallow },
        { "a click on Trouver", { kPointer, Key::Other, ControlTrouver }, InputAction::Swallow },
        { "a click on the window", { kPointer, Key::Other, ControlCount }, InputAction::Swallow },
        { "painting", { kOther, Key::Other, ControlCount }, InputAction::Pass },
        { "the focus moving to r", { kOther, Key::Other, ControlR }, InputAction::Pass },
    };
    for (const auto& row : rows)
        EXPECT_EQ(keyAction(row.input, PressState::Running), row.action) << row.name;
}

// While a message is open, an Escape or Enter key-down closes it, wherever the focus is. Releases,
// the access key, typing and clicks are swallowed; closing the window and the message's own
// Other-kind inputs pass.
TEST(KeyAction, whileAMessageIsOpen)
{
    const KeyRow rows[] = {
        { "Esc in a closes the message", { kDown, Key::Escape, ControlA }, InputAction::CloseMessage },
        { "Enter on Trouver closes the message", { kDown, Key::Enter, ControlTrouver }, InputAction::CloseMessage },
        { "Enter on the window closes the message", { kDown, Key::Enter, ControlCount }, InputAction::CloseMessage },
        { "Esc let go", { kUp, Key::Escape, ControlA }, InputAction::Swallow },
        { "Alt+T in a", { kDown, Key::AccessKey, ControlA }, InputAction::Swallow },
        { "Alt+T on the window", { kDown, Key::AccessKey, ControlCount }, InputAction::Swallow },
        { "typing in b", { kDown, Key::Other, ControlB }, InputAction::Swallow },
        { "a click on Trouver", { kPointer, Key::Other, ControlTrouver }, InputAction::Swallow },
        { "a click in a", { kPointer, Key::Other, ControlA }, InputAction::Swallow },
        { "Alt+F4 closes the window", { kDown, Key::CloseWindow, ControlA }, InputAction::Pass },
        { "the message's own keys", { kOther, Key::Other, ControlCount }, InputAction::Pass },
        { "the focus moving to a", { kOther, Key::Other, ControlA }, InputAction::Pass },
    };
    for (const auto& row : rows)
        EXPECT_EQ(keyAction(row.input, PressState::MessageOpen), row.action) << row.name;
}

TEST(AccessLetter, headerExamples)
{
    checkEachExample("keys.h", "accessLetterOf", 5U, 1U, 1U, [](const HeaderExample& example) {
        // accessLetterOf returns '\0' when it finds no letter; that becomes the empty string so it
        // can be compared with the example's result text.
        const char found = accessLetterOf(example.arguments[0]);
        EXPECT_EQ(found == '\0' ? std::string() : std::string(1, found), example.results[0]);
    });
}

struct LetterRow {
    const char* name = nullptr;
    // char32_t, so characters beyond ASCII can be typed too.
    char32_t typed = 0;
    bool isAccessKey = false;
};

// Only t and T count; another letter, the '&' marker, NUL and a t carrying a mark are all refused.
TEST(AccessLetter, eitherCaseOfTrouversLetter)
{
    const LetterRow rows[] = {
        { "t", U't', true },  { "T", U'T', true }, { "r", U'r', false },
        { "&", U'&', false }, { "NUL", 0, false }, { "t with a ring", U'\u0163', false },
    };
    for (const auto& row : rows)
        EXPECT_EQ(isAccessLetter(row.typed), row.isAccessKey) << row.name;
}

} // namespace
