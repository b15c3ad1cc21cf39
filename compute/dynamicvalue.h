// The values the find action works on: a text or a double, each carrying its
// leading-number reading and its strict conversion, both taken once when the
// value is made.
//
// A value holding a text views it: the text must outlive the value, as the
// field texts outlive the action. So making and copying values never
// allocates; only textForm() does.
#pragma once

#include "numbers.h"

#include <string>
#include <string_view>

namespace zolk {

class DynamicValue
{
public:
    explicit DynamicValue(std::string_view text) noexcept;
    explicit DynamicValue(double number) noexcept
        : m_reading(roundTo15Digits(number))
        , m_conversion { number, ConversionError::None }
        , m_holdsNumber(true)
    { }

    // A number, as every computed value is; a text, as every field's is.
    [[nodiscard]] bool holdsNumber() const noexcept { return m_holdsNumber; }

    // The text itself, or the number's rendering (formatNumber).
    [[nodiscard]] std::string textForm() const;

    // The leading-number reading of the text form. For a number that is the
    // number itself rounded to 15 significant digits (roundTo15Digits).
    [[nodiscard]] double reading() const noexcept { return m_reading; }

    // The strict conversion of a text, which may have failed; a number converts
    // to itself.
    [[nodiscard]] Conversion conversion() const noexcept { return m_conversion; }

private:
    std::string_view m_text;
    double m_reading = 0;
    Conversion m_conversion;
    bool m_holdsNumber = false;
};

// x - y in double precision, after the strict conversion of x, then of y.
// When a conversion fails, `rejected` is the operand that failed.
struct Difference {
    double value = 0;
    ConversionError error = ConversionError::None;
    const DynamicValue* rejected = nullptr;

    [[nodiscard]] explicit operator bool() const noexcept { return error == ConversionError::None; }
};

[[nodiscard]] inline Difference subtract(const DynamicValue& x, const DynamicValue& y) noexcept
{
    if (!x.conversion())
        return { 0, x.conversion().error, &x };
    if (!y.conversion())
        return { 0, y.conversion().error, &y };
    return { x.conversion().value - y.conversion().value, ConversionError::None, nullptr };
}

} // namespace zolk
