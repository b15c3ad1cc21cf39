// Numbers for the tests of the 15-digit rounding, worked out apart from the
// library's own rounding code: powers of ten, the C library's rounding, and the
// text form read back.
#pragma once

#include "numbers.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace zolk::testsupport {

// 10^power, for 0 <= power <= 19.
[[nodiscard]] constexpr std::uint64_t pow10(int power) noexcept
{
    std::uint64_t result = 1;
    for (; power > 0; --power)
        result *= 10;
    return result;
}

// x rounded to 15 significant digits by the C library's own conversions
// (printf and strtod, in the "C" locale a test runs in), correctly rounded both
// ways; infinity where rounding up takes it past the largest double.
[[nodiscard]] inline double roundedByLibrary(double x) noexcept
{
    std::array<char, 64> buffer {};
    std::snprintf(buffer.data(), buffer.size(), "%.*e", kSignificantDigits - 1, x);
    return std::strtod(buffer.data(), nullptr);
}

// The text form as printf's "%.15G" writes it, which formatNumber must match
// for every number that does not render as plain digits.
struct PrintfText {
    std::array<char, 64> chars {};
    int size = 0;
    [[nodiscard]] std::string_view view() const noexcept { return { chars.data(), static_cast<std::size_t>(size) }; }
};
[[nodiscard]] inline PrintfText printedByLibrary(double x) noexcept
{
    PrintfText text;
    text.size = std::snprintf(text.chars.data(), text.chars.size(), "%.*G", kSignificantDigits, x);
    return text;
}

// What roundTo15Digits must equal, bit for bit: the text form read back.
[[nodiscard]] inline double readBack(double x) noexcept
{
    return readLeadingNumber(formatNumber(x).view()).value;
}

} // namespace zolk::testsupport
