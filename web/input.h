// The page's input in the form library's terms: a DOM event's type, key and
// modifiers, and the control it goes to, as a form::UserInput for keyAction().
#pragma once

#include "keys.h"

#include <string_view>

namespace zolk::web {

// The modifiers of a DOM event, as the page hands them over.
enum Modifier : unsigned {
    ModifierAlt = 1,
    ModifierControl = 2,
    ModifierMeta = 4,
    ModifierShift = 8,
};

// The control of Form1 named `name` (an element's id), or ControlCount for
// anything else: the page, a dialog, nothing.
[[nodiscard]] form::ControlIndex controlNamed(std::string_view name) noexcept;

// The key of a key event: `key` is the DOM's KeyboardEvent.key, `modifiers`
// a sum of Modifier. The access key is Alt with Trouver's letter, either
// case, as typed with no other modifier but Shift.
//
// In the examples, the modifiers come first as letters (a, c, m, s, or - for
// none), then the key.
//
// Examples of keyNamed:
//   - Enter       -> Enter
//   s Enter       -> Other
//   - Escape      -> Escape
//   a t           -> AccessKey
//   as T          -> AccessKey
//   ac t          -> Other
//   - t           -> Other
//   a F4          -> CloseWindow
//   a x           -> Other
[[nodiscard]] form::Key keyNamed(std::string_view key, unsigned modifiers) noexcept;

// The DOM event `type` ("keydown", "mousedown", "paste", ...) as input to the
// control named `control`: keys to the focused control, the rest to their
// target. An event inside a dialog of the page goes to another window, which
// the caller says with a `control` of none and `inDialog`.
[[nodiscard]] form::UserInput toUserInput(std::string_view type, std::string_view key, unsigned modifiers,
                                          std::string_view control, bool inDialog) noexcept;

} // namespace zolk::web
