#include "dynamicvalue.h"

#include <cmath>
#include <utility>

namespace zolk {
namespace {

// Reading a rendered number back gives the number itself while it renders as
// plain digits, so the rendering is only needed beyond that.
double readingOfNumber(double number) noexcept
{
    if (std::fabs(number) < 1e15 && number == std::trunc(number))
        return number + 0.0; // -0 renders as "0"
    return readLeadingNumber(formatNumber(number).view()).value;
}

} // namespace

// The text is a sink, moved into the value.
// cppcheck-suppress passedByValue
DynamicValue::DynamicValue(std::string text) noexcept
    : m_content(std::move(text))
{
    const ReadAndConvert forms = readAndConvert(*std::get_if<std::string>(&m_content));
    m_reading = forms.reading.value;
    m_number = forms.conversion;
}

DynamicValue::DynamicValue(double number) noexcept
    : m_content(number)
    , m_reading(readingOfNumber(number))
    , m_number{number, ConversionError::None}
{
}

std::string DynamicValue::textForm() const
{
    if (const double* number = std::get_if<double>(&m_content))
        return std::string(formatNumber(*number).view());
    return std::get<std::string>(m_content);
}

Difference subtract(const DynamicValue& x, const DynamicValue& y) noexcept
{
    if (!x.toNumber())
        return {0, x.toNumber().error, &x};
    if (!y.toNumber())
        return {0, y.toNumber().error, &y};
    return {x.toNumber().value - y.toNumber().value, ConversionError::None, nullptr};
}

} // namespace zolk
