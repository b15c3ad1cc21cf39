#include "input.h"

#include "texts.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zolk::web {
namespace {

// Trouver's access key: the letter after "&" in its caption.
char accessLetter() noexcept
{
    const std::string_view caption = form::text::kTrouver;
    const std::size_t mark = caption.find('&');
    return mark + 1 < caption.size() ? static_cast<char>(std::tolower(static_cast<unsigned char>(caption[mark + 1])))
                                     : '\0';
}

// The DOM events that are the user's input to the window and no key.
// A key's character (keypress) follows its key down, and goes where that goes.
constexpr std::array<std::string_view, 17> kPointerEvents {
    "mousedown",  "mouseup",  "click",     "dblclick", "auxclick", "contextmenu", "wheel", "pointerdown", "pointerup",
    "touchstart", "touchend", "dragstart", "dragover", "drop",     "paste",       "cut",   "beforeinput",
};

} // namespace

form::ControlIndex controlNamed(std::string_view name) noexcept
{
    for (std::size_t i = 0; i < form::ControlCount; ++i)
        if (form::kControls.at(i).name == name)
            return static_cast<form::ControlIndex>(i);
    return form::ControlCount;
}

form::Key keyNamed(std::string_view key, unsigned modifiers) noexcept
{
    const unsigned others = modifiers & ~static_cast<unsigned>(ModifierShift);
    if (key == "Enter")
        return modifiers == 0 ? form::Key::Enter : form::Key::Other;
    if (key == "Escape")
        return form::Key::Escape;
    if (others == ModifierAlt && key == "F4")
        return form::Key::CloseWindow;
    if (others == ModifierAlt && key.size() == 1
        && static_cast<char>(std::tolower(static_cast<unsigned char>(key.front()))) == accessLetter())
        return form::Key::AccessKey;
    return form::Key::Other;
}

form::UserInput toUserInput(std::string_view type, std::string_view key, unsigned modifiers, std::string_view control,
                            bool inDialog) noexcept
{
    if (inDialog)
        return {};
    const form::ControlIndex target = controlNamed(control);
    if (type == "keydown")
        return { form::InputKind::KeyDown, keyNamed(key, modifiers), target };
    if (type == "keyup")
        return { form::InputKind::KeyUp, keyNamed(key, modifiers), target };
    if (std::find(kPointerEvents.begin(), kPointerEvents.end(), type) != kPointerEvents.end())
        return { form::InputKind::Pointer, form::Key::Other, target };
    return { form::InputKind::Other, form::Key::Other, target };
}

} // namespace zolk::web
