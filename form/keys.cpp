#include "keys.h"

namespace zolk::form {
namespace {

// What a key going down does while a press holds the window's input back:
// running, Esc cancels; with its message open, Enter and Esc close it.
InputAction heldBackKey(Key key, PressState state) noexcept
{
    if (key == Key::Escape)
        return state == PressState::Running ? InputAction::Cancel : InputAction::CloseMessage;
    if (key == Key::Enter && state == PressState::MessageOpen)
        return InputAction::CloseMessage;
    return key == Key::CloseWindow ? InputAction::Pass : InputAction::Swallow;
}

// While a press runs or its message is open, the window's own input goes
// nowhere but the keys above; what is no input to the window goes its way.
InputAction whileHeldBack(const UserInput& input, PressState state) noexcept
{
    switch (input.kind) {
    case InputKind::KeyDown:
        return heldBackKey(input.key, state);
    case InputKind::KeyUp:
    case InputKind::Pointer:
        return InputAction::Swallow;
    case InputKind::Other:
        break;
    }
    return InputAction::Pass;
}

} // namespace

InputAction keyAction(const UserInput& input, PressState state) noexcept
{
    if (state != PressState::Idle)
        return whileHeldBack(input, state);
    if (input.kind != InputKind::KeyDown)
        return InputAction::Pass;
    switch (input.key) {
    case Key::Enter:
        return input.control == ControlTrouver ? InputAction::PressTrouver : InputAction::Swallow;
    case Key::AccessKey:
        return InputAction::PressTrouver;
    case Key::Escape:
    case Key::CloseWindow:
    case Key::Other:
        break;
    }
    return InputAction::Pass;
}

} // namespace zolk::form
