/*
 * Turns the numbers the page hands over for a DOM event into the form library's UserInput.
 * toUserInput checks the event number, maps the control through controlOf, and sends the two key
 * events through keyOf. keyOf looks keys below 0 up in kNamedKeys through namedKey. Input out of
 * range falls back to form::Key::Other, form::ControlCount or an empty UserInput rather than
 * failing.
 */
#include "input.h"

namespace zolk::web {
namespace {

form::ControlIndex controlOf(int control) noexcept
{
    // Any number outside 0 to ControlCount - 1 maps to ControlCount, which stands for no control;
    // -1 and 99 both give ControlCount.
    return control >= 0 && control < form::ControlCount ? static_cast<form::ControlIndex>(control) : form::ControlCount;
}

// The name of a key the page numbered below 0, or nothing for another key.
std::string_view namedKey(int key) noexcept
{
    // For key -1 the index is 0 ("Enter") and for -3 it is 2 ("F4"); a key of 0 or more wraps to a
    // huge unsigned value that fails the size check.
    const auto index = static_cast<unsigned long>(-1L - key); // key < 0: 0 and up
    return index < kNamedKeys.size() ? kNamedKeys.at(index) : std::string_view();
}

} // namespace

form::Key keyOf(int key, unsigned modifiers) noexcept
{
    // Shift is masked out so that Alt Shift T counts as Alt alone.
    const unsigned others = modifiers & ~static_cast<unsigned>(ModifierShift);
    if (key >= 0)
        return others == ModifierAlt && form::isAccessLetter(static_cast<char32_t>(key)) ? form::Key::AccessKey
                                                                                         : form::Key::Other;
    const std::string_view name = namedKey(key);
    if (name == "Enter")
        return modifiers == 0 ? form::Key::Enter : form::Key::Other;
    if (name == "Escape")
        return form::Key::Escape;
    if (name == "F4" && others == ModifierAlt)
        return form::Key::CloseWindow;
    return form::Key::Other;
}

form::UserInput toUserInput(int event, int key, unsigned modifiers, int control, bool inDialog) noexcept
{
    // Events in a dialog and numbers outside kInputEvents give the default UserInput.
    if (inDialog || event < 0 || event >= static_cast<int>(kInputEvents.size()))
        return {};
    const form::ControlIndex target = controlOf(control);
    if (event == kKeyDownEvent)
        return { form::InputKind::KeyDown, keyOf(key, modifiers), target };
    if (event == kKeyUpEvent)
        return { form::InputKind::KeyUp, keyOf(key, modifiers), target };
    // Every other listed event, from mousedown to beforeinput, becomes Pointer with no key.
    return { form::InputKind::Pointer, form::Key::Other, target };
}

} // namespace zolk::web
