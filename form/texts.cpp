#include "texts.h"

#include <algorithm>
#include <cmath>

namespace zolk::form::text {

std::string filledIn(std::string_view text, std::string_view value)
{
    const std::size_t mark = text.find("{}");
    if (mark == std::string_view::npos)
        return std::string(text);
    return std::string(text.substr(0, mark)).append(value).append(text.substr(mark + 2));
}

std::string percentText(double fraction)
{
    // Rounded down: a run shows 100 % only once it is done.
    const auto percent = static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100));
    return filledIn(kPercent, std::to_string(percent));
}

} // namespace zolk::form::text
