/*
 * Runs the find loop the plain way and compares its run with the real action's. naiveRun holds
 * each working value as the field's text until that side is replaced by a computed double. Each
 * pass reads both values as text, then either ends with a status or replaces the side that reads
 * greater with the difference. checkAgainstNaive runs continueFindAction first and sizes the plain
 * loop's budget from that outcome. disagreement then compares the two outcomes and the working
 * values each side left.
 */
#include "naivefind.h"

#include "numbers.h"

#include "bitcast.h"

#include <cstdint>
#include <cstdio>
#include <ostream>

namespace zolk::testsupport {
namespace {

// A number gives its rendering from formatNumber, and a text gives itself unchanged. This is the
// text a Found outcome reports.
std::string textOf(const NaiveValue& value)
{
    if (const double* number = std::get_if<double>(&value))
        return std::string(formatNumber(*number).view());
    return std::get<std::string>(value);
}

// A computed number is rendered and read back instead of used as it stands, so the comparisons see
// only what its text shows.
double readingOf(const NaiveValue& value)
{
    if (const double* number = std::get_if<double>(&value))
        return readLeadingNumber(formatNumber(*number).view()).value;
    return readLeadingNumber(std::get<std::string>(value)).value;
}

// A computed number converts to itself, unrounded. Only a text goes through convertStrict, which
// can fail with Overflow or another error.
Conversion numberOf(const NaiveValue& value)
{
    if (const double* number = std::get_if<double>(&value))
        return { *number, ConversionError::None };
    return convertStrict(std::get<std::string>(value));
}

// Pointers let a and b be told apart by address, so `value` must point at the run's first or
// second and `first` at the run's first. A computed value is blamed as Computed on either side.
ValueOrigin originOf(const NaiveValue* value, const NaiveValue* first)
{
    if (std::holds_alternative<double>(*value))
        return ValueOrigin::Computed;
    return value == first ? ValueOrigin::TextOfA : ValueOrigin::TextOfB;
}

// Enough digits to tell a double apart from its neighbours: 17 always are.
std::string allDigits(double number)
{
    // The longest "%.17g" output, such as "-1.2345678901234567e-308" at 24 characters, fits with
    // its terminator.
    char buffer[32];
    const int size = std::snprintf(buffer, sizeof buffer, "%.17g", number);
    return { buffer, static_cast<std::size_t>(size) };
}

// Numbers match by bit pattern, so 0.0 and -0.0 differ. Texts match by content, and a number never
// matches a text.
bool sameValue(const DynamicValue& value, const NaiveValue& naive)
{
    if (const double* number = std::get_if<double>(&naive))
        return value.holdsNumber()
            && bitCast<std::uint64_t>(value.conversion().value) == bitCast<std::uint64_t>(*number);
    return !value.holdsNumber() && value.textForm() == std::get<std::string>(naive);
}

// A working value as text "0.5" or as number 0.49999999999999994: a number
// to the bit, so that two differ here exactly when they differ.
std::string describe(const DynamicValue& value)
{
    if (value.holdsNumber())
        return "number " + allDigits(value.conversion().value);
    return "text \"" + value.textForm() + '"';
}

// Uses the same form as the DynamicValue overload, so the two sides of a compare line differ only
// where the values do.
std::string describe(const NaiveValue& value)
{
    if (const double* number = std::get_if<double>(&value))
        return "number " + allDigits(*number);
    return "text \"" + std::get<std::string>(value) + '"';
}

} // namespace

NaiveRun naiveRun(std::string_view textA, std::string_view textB, std::uint64_t maxPasses)
{
    NaiveRun run { {}, std::string(textA), std::string(textB) };
    for (std::uint64_t passes = 0;; ++passes) {
        // The bindings refer into `run`, so each outcome assigned here is the one returned.
        auto& [outcome, first, second] = run;
        // As in the action, the budget is looked at after passes, never before
        // the first, and a pass that spends it stops the run even where the
        // values have just met.
        if (passes > 0 && passes >= maxPasses) {
            outcome = { FindStatus::Stopped, {}, passes };
            return run;
        }
        // Each text is read once a pass, for every comparison the pass makes.
        const double readingFirst = readingOf(first);
        const double readingSecond = readingOf(second);
        // Equal readings end with a's current text even when b's text differs: "12.0" and "12"
        // give "12.0". The origin is Computed once a has been replaced, else TextOfA.
        if (readingFirst == readingSecond) {
            outcome = { FindStatus::Found, textOf(first), passes, originOf(&first, &first) };
            return run;
        }
        // Ties ended above, so exactly one side reads greater. That side is the minuend, the one
        // to be replaced.
        const bool secondGreater = readingSecond > readingFirst;
        NaiveValue* minuend = secondGreater ? &second : &first;
        NaiveValue* subtrahend = secondGreater ? &first : &second;
        // The minuend is converted first, so it is blamed when both fail. For "5y" and "x", the
        // readings are 5 and 0, so a is the minuend and TextOfA is blamed.
        for (const NaiveValue* operand : { minuend, subtrahend }) {
            const Conversion number = numberOf(*operand);
            if (!number) {
                const auto status
                    = number.error == ConversionError::Overflow ? FindStatus::Overflow : FindStatus::TypeMismatch;
                outcome = { status, {}, passes, originOf(operand, &first) };
                return run;
            }
        }
        // Both conversions are known to succeed here, since the loop above returned on any
        // failure.
        const double difference = numberOf(*minuend).value - numberOf(*subtrahend).value;
        // The lesser reading is the subtrahend's. For a text, this gives NotPositive blaming that
        // text. For a computed value, the difference has sunk to zero or below on digits its text
        // never showed, so the status is TooManyDigits with no origin.
        if ((secondGreater ? readingFirst : readingSecond) <= 0) {
            const ValueOrigin origin = originOf(subtrahend, &first);
            const bool computed = origin == ValueOrigin::Computed;
            outcome = { computed ? FindStatus::TooManyDigits : FindStatus::NotPositive,
                        {},
                        passes,
                        computed ? ValueOrigin::None : origin };
            return run;
        }
        // A subtrahend too small to change the minuend would repeat this pass for ever. For
        // example, 1E20 - 1 equals 1E20.
        if (difference == numberOf(*minuend).value) {
            outcome = { FindStatus::TooFarApart, {}, passes };
            return run;
        }
        *minuend = difference;
    }
}

std::string disagreement(const FindOutcome& outcome, const FindValues& values, const NaiveRun& naive)
{
    // Most calls agree: told cheaply, before any text is made.
    const FindOutcome& expected = naive.outcome;
    if (outcome.status == expected.status && outcome.text == expected.text && outcome.origin == expected.origin
        && outcome.passes == expected.passes && sameValue(values.first, naive.first)
        && sameValue(values.second, naive.second))
        return {};
    std::string lines;
    // Adds a line only where the two renderings differ, so the result names just the fields in
    // disagreement.
    auto compare = [&lines](const char* what, const std::string& ours, const std::string& theirs) {
        if (ours != theirs)
            lines += std::string(what) + ": " + ours + " / " + theirs + '\n';
    };
    compare("status", statusName(outcome.status), statusName(expected.status));
    compare("text", '"' + outcome.text + '"', '"' + expected.text + '"');
    compare("origin", originName(outcome.origin), originName(expected.origin));
    compare("passes", std::to_string(outcome.passes), std::to_string(expected.passes));
    compare("a's value", describe(values.first), describe(naive.first));
    compare("b's value", describe(values.second), describe(naive.second));
    return lines;
}

NaiveCheck checkAgainstNaive(std::string_view textA, std::string_view textB, std::uint64_t maxPasses,
                             FindProgress* progress)
{
    FindValues values { DynamicValue(textA), DynamicValue(textB) };
    // The action works on `values`, which disagreement then compares with the plain loop's working
    // values.
    NaiveCheck check { continueFindAction(values, {}, progress, maxPasses), {} };
    const bool stopped = check.outcome.status == FindStatus::Stopped;
    // If the action finds "12" and "18" in 2 passes, the plain loop gets a budget of 3. Its budget
    // test fails at passes 1 and 2, so it ends at pass 2 with the same outcome.
    const NaiveRun naive = naiveRun(textA, textB, stopped ? maxPasses : check.outcome.passes + 1);
    check.disagreement = disagreement(check.outcome, values, naive);
    return check;
}

// A value outside the enumerators falls out of the switch to the last return.
const char* statusName(FindStatus status) noexcept
{
    switch (status) {
    case FindStatus::Found:
        return "Found";
    case FindStatus::TypeMismatch:
        return "TypeMismatch";
    case FindStatus::Overflow:
        return "Overflow";
    case FindStatus::NotPositive:
        return "NotPositive";
    case FindStatus::TooManyDigits:
        return "TooManyDigits";
    case FindStatus::TooFarApart:
        return "TooFarApart";
    case FindStatus::Stopped:
        return "Stopped";
    case FindStatus::OutOfMemory:
        return "OutOfMemory";
    }
    return "(not a FindStatus)";
}

const char* originName(ValueOrigin origin) noexcept
{
    switch (origin) {
    case ValueOrigin::None:
        return "None";
    case ValueOrigin::TextOfA:
        return "TextOfA";
    case ValueOrigin::TextOfB:
        return "TextOfB";
    case ValueOrigin::Computed:
        return "Computed";
    }
    return "(not a ValueOrigin)";
}

} // namespace zolk::testsupport

namespace zolk {

void PrintTo(FindStatus status, std::ostream* out)
{
    *out << testsupport::statusName(status);
}

void PrintTo(ValueOrigin origin, std::ostream* out)
{
    *out << testsupport::originName(origin);
}

} // namespace zolk
