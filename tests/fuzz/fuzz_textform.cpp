// Any double: it renders as printf's "%.15G" unless as plain digits, and
// reading the text back gives the number rounded to 15 significant digits,
// which the strict conversion accepts as well unless the rounding left the
// double range.
#include "fuzzcheck.h"
#include "numbers.h"
#include "referencenumbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace zolk;

namespace {

bool isPlainDigits(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Eight bytes make the double; shorter inputs are padded with zeros.
    double value = 0;
    std::memcpy(&value, data, std::min(size, sizeof value));

    const NumberText rendered = formatNumber(value);
    const std::string_view text = rendered.view();
    fuzz::require(!text.empty() && text.size() <= rendered.chars.size(), "every double renders");
    if (!isPlainWhole(value) && !std::isnan(value))
        fuzz::require(text == testsupport::printedByLibrary(value).view(), "the rendering is printf's %.15G");
    if (!std::isfinite(value))
        return 0;

    const Reading reading = readLeadingNumber(text);
    fuzz::require(reading.end == text.size(), "the whole rendering is one number");
    fuzz::require(reading.value == testsupport::roundedByLibrary(value),
                  "the rendering reads back as the 15-digit rounding");

    // Near the top of the range the 15-digit rounding lies beyond it.
    const Conversion conversion = convertStrict(text);
    if (std::isinf(reading.value))
        fuzz::require(conversion.error == ConversionError::Overflow, "a rendering beyond the range is an overflow");
    else
        fuzz::require(conversion && conversion.value == reading.value,
                      "the rendering converts strictly to its reading");

    const bool smallWhole = std::abs(value) < 1e15 && value == std::trunc(value);
    fuzz::require(!smallWhole || isPlainDigits(text), "whole numbers below 1e15 render as plain digits");
    return 0;
}
