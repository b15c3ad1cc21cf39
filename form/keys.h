// What the user's keys and clicks do to the window, the same in every view:
// each view names its native input in the terms below and hands it to
// Press::filterInput(), which does what keyAction() answers. No toolkit, no
// platform.
#pragma once

#include "layout.h"

#include <cstdint>

namespace zolk::form {

enum class InputKind : std::uint8_t {
    KeyDown, // a key goes down or repeats, or the character it types
    KeyUp,
    // A button of the mouse or a pen, a touch, the wheel, a context menu, a
    // drag and drop, an input method's text: any other input to the window.
    Pointer,
    // Not the user's input to the window: painting, focus, timers, the title
    // bar, and input to another window.
    Other,
};

enum class Key : std::uint8_t {
    Enter, // Return or the keypad's Enter, with no modifier
    Escape,
    AccessKey, // Alt+T, Trouver's access key
    CloseWindow, // the platform's key that closes the window (Alt+F4)
    Other,
};

struct UserInput {
    InputKind kind = InputKind::Other;
    Key key = Key::Other; // for KeyDown and KeyUp
    // The control the input goes to: for keys, the one with the focus;
    // ControlCount for none of them, the window itself.
    ControlIndex control = ControlCount;
};

enum class InputAction : std::uint8_t {
    Pass, // the input goes its native way
    Swallow, // the input goes nowhere: the view drops it, and stops its native default
    PressTrouver, // as a click on Trouver; the input goes nowhere else
    Cancel, // Press::cancel(); the input goes nowhere else
};

// While a press runs (`busy`), every input is swallowed but Esc, which
// cancels, and the key that closes the window. Otherwise Enter presses
// Trouver when Trouver has the focus and does nothing anywhere else (there is
// no default button, and no form is sent), Alt+T presses Trouver wherever the
// focus is, and any other input goes its native way (Space on Trouver
// presses it natively).
[[nodiscard]] InputAction keyAction(const UserInput& input, bool busy) noexcept;

} // namespace zolk::form
