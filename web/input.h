// The page's input in the form library's terms. The page hands each DOM
// event over as numbers, so that no input costs the engine an allocation:
// the event's place in kInputEvents, its key, its modifiers, and the control
// it goes to.
#pragma once

#include "keys.h"

#include <array>
#include <string_view>

namespace zolk::web {

// The DOM events that are the user's input to the window, numbered as the
// page hands them over; the keys first. A key's character (keypress) follows
// its key down, and goes where that goes.
inline constexpr std::array<std::string_view, 19> kInputEvents {
    "keydown",     "keyup", "mousedown",   "mouseup",   "click",       "dblclick", "auxclick",
    "contextmenu", "wheel", "pointerdown", "pointerup", "touchstart",  "touchend", "dragstart",
    "dragover",    "drop",  "paste",       "cut",       "beforeinput",
};
inline constexpr int kKeyDownEvent = 0;
inline constexpr int kKeyUpEvent = 1;

// The keys the form tells apart that type no character (KeyboardEvent.key).
inline constexpr std::array<std::string_view, 3> kNamedKeys { "Enter", "Escape", "F4" };

// The modifiers of a DOM event, as the page hands them over.
enum Modifier : unsigned {
    ModifierAlt = 1,
    ModifierControl = 2,
    ModifierMeta = 4,
    ModifierShift = 8,
};

// A key as the page hands it over: the code point of the one character its
// KeyboardEvent.key is, -1 - i for kNamedKeys[i], or anything else below 0
// for another key. `modifiers` is a sum of Modifier. The access key is Alt
// with Trouver's letter, either case, typed with no other modifier but Shift.
//
// In the examples, the modifiers come first, named as in Modifier (Alt,
// Control, Meta, Shift), then the key as KeyboardEvent.key names it.
//
// Examples of keyOf:
//   Enter             -> Enter
//   Shift Enter       -> Other
//   Escape            -> Escape
//   Alt t             -> AccessKey
//   Alt Shift T       -> AccessKey
//   Alt Control t     -> Other
//   t                 -> Other
//   Alt F4            -> CloseWindow
//   Alt x             -> Other
//   Alt Tab           -> Other
[[nodiscard]] form::Key keyOf(int key, unsigned modifiers) noexcept;

// The DOM event numbered `event` as input to the control `control` (an index
// of form::kControls, or any other number for none): keys to the focused
// control, the rest to their target. An event inside a dialog of the page
// goes to another window, which the caller says with `inDialog`.
[[nodiscard]] form::UserInput toUserInput(int event, int key, unsigned modifiers, int control, bool inDialog) noexcept;

} // namespace zolk::web
