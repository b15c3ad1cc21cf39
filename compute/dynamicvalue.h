// The values the find action works on: a text or a double, each carrying its
// leading-number reading and its strict conversion, both taken once when the
// value is made.
#pragma once

#include "numbers.h"

#include <string>
#include <variant>

namespace zolk {

class DynamicValue
{
public:
    explicit DynamicValue(std::string text) noexcept;
    explicit DynamicValue(double number) noexcept;

    // A number, as every computed value is; a text, as every field's is.
    [[nodiscard]] bool holdsNumber() const noexcept { return std::holds_alternative<double>(m_content); }

    // The text itself, or the number's rendering (formatNumber).
    [[nodiscard]] std::string textForm() const;

    // The leading-number reading of the text form. For a number that is the
    // number itself rounded to 15 significant digits.
    [[nodiscard]] double reading() const noexcept { return m_reading; }

    // The strict conversion of a text; a number converts to itself.
    [[nodiscard]] Conversion toNumber() const noexcept { return m_number; }

private:
    std::variant<std::string, double> m_content;
    double m_reading = 0;
    Conversion m_number;
};

// x - y in double precision, after the strict conversion of x, then of y.
// When a conversion fails, `rejected` is the operand that failed.
struct Difference {
    double value = 0;
    ConversionError error = ConversionError::None;
    const DynamicValue* rejected = nullptr;

    [[nodiscard]] explicit operator bool() const noexcept { return error == ConversionError::None; }
};
[[nodiscard]] Difference subtract(const DynamicValue& x, const DynamicValue& y) noexcept;

} // namespace zolk
