#include "keys.h"

namespace zolk::form {
namespace {

InputAction whileBusy(const UserInput& input) noexcept
{
    switch (input.kind) {
    case InputKind::KeyDown:
        if (input.key == Key::Escape)
            return InputAction::Cancel;
        return input.key == Key::CloseWindow ? InputAction::Pass : InputAction::Swallow;
    case InputKind::KeyUp:
    case InputKind::Pointer:
        return InputAction::Swallow;
    case InputKind::Other:
        break;
    }
    return InputAction::Pass;
}

InputAction whileMessageOpen(const UserInput& input) noexcept
{
    switch (input.kind) {
    case InputKind::KeyDown:
        if (input.key == Key::Enter || input.key == Key::Escape)
            return InputAction::CloseMessage;
        return input.key == Key::CloseWindow ? InputAction::Pass : InputAction::Swallow;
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
    if (state == PressState::Running)
        return whileBusy(input);
    if (state == PressState::MessageOpen)
        return whileMessageOpen(input);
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
