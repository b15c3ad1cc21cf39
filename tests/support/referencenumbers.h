// Numbers for the tests of the 15-digit rounding, worked out apart from the
// library's own rounding code: powers of ten, the standard library's rounding,
// and the text form read back.
#pragma once

#include "numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zolk::testsupport {

// 10^power, for 0 <= power <= 19.
[[nodiscard]] constexpr std::uint64_t pow10(int power) noexcept
{
    std::uint64_t result = 1;
    for (; power > 0; --power)
        result *= 10;
    return result;
}

// x rounded to 15 significant digits by the standard library's own
// conversions, correctly rounded both ways; infinity where rounding up takes
// it past the largest double.
[[nodiscard]] inline double roundedByLibrary(double x) noexcept
{
    std::array<char, 64> buffer {};
    const char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::scientific,
                                    kSignificantDigits - 1)
                          .ptr;
    double rounded = 0;
    if (std::from_chars(buffer.data(), end, rounded).ec == std::errc::result_out_of_range)
        return std::copysign(std::numeric_limits<double>::infinity(), x);
    return rounded;
}

// What roundTo15Digits must equal, bit for bit: the text form read back.
[[nodiscard]] inline double readBack(double x) noexcept
{
    return readLeadingNumber(formatNumber(x).view()).value;
}

} // namespace zolk::testsupport
