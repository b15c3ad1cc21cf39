// What the layout's tests share: the controls named as the header examples
// name them, what each needs as the examples list it, and boxes that overlap.
#pragma once

#include "headerexamples.h"
#include "layout.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zolk::testsupport {

inline form::ControlIndex controlIndexOf(std::string_view name)
{
    for (std::size_t i = 0; i < form::ControlCount; ++i) {
        if (form::kControls.at(i).name == name)
            return static_cast<form::ControlIndex>(i);
    }
    throw std::invalid_argument(std::string(name));
}

// What each control needs, from the example's arguments after the first
// `leading`: a control's name, then WxH; a control not named needs nothing.
inline std::array<form::PixelSize, form::ControlCount> neededFromArguments(const std::vector<std::string>& arguments,
                                                                           std::size_t leading)
{
    if (arguments.size() < leading || (arguments.size() - leading) % 2 != 0)
        throw std::invalid_argument("not a name and a size for each control that needs room");
    std::array<form::PixelSize, form::ControlCount> needed {};
    for (std::size_t i = leading; i < arguments.size(); i += 2) {
        const auto size = sizeItem(arguments[i + 1]);
        needed.at(controlIndexOf(arguments[i])) = { size.width, size.height };
    }
    return needed;
}

// Whether two boxes share a pixel or a twip; edges that touch do not.
template<typename Rect> bool overlap(const Rect& one, const Rect& other)
{
    return one.left < other.left + other.width && other.left < one.left + one.width
        && one.top < other.top + other.height && other.top < one.top + one.height;
}

} // namespace zolk::testsupport
