#include "naivefind.h"

#include "numbers.h"

#include <string>
#include <variant>

namespace zolk::testsupport {
namespace {

using Value = std::variant<std::string, double>;

std::string textOf(const Value& value)
{
    if (const double* number = std::get_if<double>(&value))
        return std::string(formatNumber(*number).view());
    return std::get<std::string>(value);
}

double readingOf(const Value& value)
{
    return readLeadingNumber(textOf(value)).value;
}

Conversion numberOf(const Value& value)
{
    if (const double* number = std::get_if<double>(&value))
        return { *number, ConversionError::None };
    return convertStrict(std::get<std::string>(value));
}

ValueOrigin originOf(const Value* value, const Value* first)
{
    if (std::holds_alternative<double>(*value))
        return ValueOrigin::Computed;
    return value == first ? ValueOrigin::TextOfA : ValueOrigin::TextOfB;
}

} // namespace

FindOutcome naiveFind(std::string_view textA, std::string_view textB, std::uint64_t maxPasses)
{
    Value first = std::string(textA);
    Value second = std::string(textB);
    std::uint64_t passes = 0;
    while (readingOf(second) != readingOf(first)) {
        if (passes == maxPasses)
            return { FindStatus::Stopped, {}, passes };
        Value* minuend = &first;
        Value* subtrahend = &second;
        if (readingOf(second) > readingOf(first)) {
            minuend = &second;
            subtrahend = &first;
        }
        for (const Value* operand : { minuend, subtrahend }) {
            const Conversion number = numberOf(*operand);
            if (!number) {
                const auto status
                    = number.error == ConversionError::Overflow ? FindStatus::Overflow : FindStatus::TypeMismatch;
                return { status, {}, passes, originOf(operand, &first) };
            }
        }
        const double difference = numberOf(*minuend).value - numberOf(*subtrahend).value;
        if (readingOf(*subtrahend) <= 0) {
            const ValueOrigin origin = originOf(subtrahend, &first);
            if (origin == ValueOrigin::Computed)
                return { FindStatus::TooManyDigits, {}, passes };
            return { FindStatus::NotPositive, {}, passes, origin };
        }
        if (difference == numberOf(*minuend).value)
            return { FindStatus::TooFarApart, {}, passes };
        *minuend = difference;
        ++passes;
    }
    return { FindStatus::Found, textOf(first), passes, originOf(&first, &first) };
}

} // namespace zolk::testsupport
