// What the user's keys and clicks do to the window, the same in every view:
// each view names its native input in the terms below and hands it to
// Press::filterInput(), which does what keyAction() answers. No toolkit, no
// platform.
#pragma once

#include "layout.h"
#include "texts.h"

#include <cstdint>
#include <string_view>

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
    CloseMessage, // the failure message closes, as its OK does; the input goes nowhere else
};

// Where a press is, which decides what the window's input does.
enum class PressState : std::uint8_t {
    Idle, // the window waits for a press
    Running, // a press is worked on
    MessageOpen, // a press ended on a failure message, still open
};

// While a press runs, every input is swallowed but Esc, which cancels, and
// the key that closes the window. While its message is open, the window's
// own input is swallowed too, but Enter and Esc, which reach the window
// when the message has not yet taken the keyboard, close it; the message's
// own input is no input to the window (InputKind::Other). Otherwise Enter
// presses Trouver when Trouver has the focus and does nothing anywhere else
// (there is no default button, and no form is sent), Alt+T presses Trouver
// wherever the focus is, and any other input goes its native way (Space on
// Trouver presses it natively).
[[nodiscard]] InputAction keyAction(const UserInput& input, PressState state) noexcept;

// A caption's access key: the letter after "&", in lower case, or NUL for a
// caption without one ("&&" shows an ampersand).
//
// Examples of accessLetterOf:
//   "&Trouver"  -> "t"
//   "Tr&ouver"  -> "o"
//   "Annuler"   -> ""
//   "A&&B"      -> ""
//   "A&&&B"     -> "b"
[[nodiscard]] constexpr char accessLetterOf(std::string_view caption) noexcept
{
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        const char letter = caption[i + 1];
        if (letter != '&')
            return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
        ++i;
    }
    return '\0';
}

inline constexpr char kAccessLetter = accessLetterOf(text::kTrouver);

// Whether a character typed with Alt is Trouver's access key, in either case.
[[nodiscard]] constexpr bool isAccessLetter(char32_t typed) noexcept
{
    const char32_t lower = typed >= U'A' && typed <= U'Z' ? typed - U'A' + U'a' : typed;
    return kAccessLetter != '\0' && lower == static_cast<unsigned char>(kAccessLetter);
}

} // namespace zolk::form
