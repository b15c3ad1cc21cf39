/*
 * Reads a text value's reading and strict conversion once, from one readAndConvert call, and gives
 * a value's text form on request.
 */
#include "dynamicvalue.h"

namespace zolk {

DynamicValue::DynamicValue(std::string_view text) noexcept
    : m_text(text)
{
    const ReadAndConvert forms = readAndConvert(text);
    m_reading = forms.reading.value;
    m_conversion = forms.conversion;
}

std::string DynamicValue::textForm() const
{
    if (m_holdsNumber)
        return std::string(formatNumber(m_conversion.value).view());
    return std::string(m_text);
}

} // namespace zolk
