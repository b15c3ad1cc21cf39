#include "outcome.h"

#include "numbers.h"
#include "texts.h"
#include "utf8.h"

#include <algorithm>
#include <optional>

namespace zolk::form {
namespace {

constexpr std::size_t kQuotedEnds = 30; // characters kept at each end of a long quoted text
constexpr std::size_t kToolTipEnds = 150; // characters a tip keeps at each end of a long result
// U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, in UTF-8.
// The isolate opened here is closed by kIsolateEnd around every quote.
constexpr std::string_view kIsolateStart = "\xE2\x81\xA8"; // NOLINT(misc-misleading-bidirectional)
constexpr std::string_view kIsolateEnd = "\xE2\x81\xA9";

// One line, with the control characters made visible.
char32_t visible(char32_t c) noexcept
{
    if (c == U'\t' || c == U'\n' || c == U'\r')
        return U' ';
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return kReplacementCharacter;
    return c;
}

// Letters written right to left (Hebrew, Arabic, Syriac, Thaana, N'Ko and
// their neighbours, with their presentation forms), and the invisible
// controls that set a direction: either can reorder the sentence around a
// quote, so only a text holding one is isolated from it.
bool setsRightToLeft(char32_t c) noexcept
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)
        || (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF) || c == 0x200E || c == 0x200F
        || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The text with a point for each comma, when that makes it a number: what a
// user who wrote a French decimal comma meant.
std::optional<std::string> numberWithPoint(std::string_view text)
{
    if (text.find(',') == std::string_view::npos)
        return std::nullopt;
    std::string withPoint(text);
    std::replace(withPoint.begin(), withPoint.end(), ',', '.');
    if (!convertStrict(withPoint))
        return std::nullopt;
    return withPoint;
}

std::string notANumber(std::string_view culprit)
{
    std::string detail = text::filledIn(text::kNotANumber, quotedText(culprit));
    if (const std::optional<std::string> withPoint = numberWithPoint(culprit))
        detail += "\n" + text::filledIn(text::kUseThePoint, quotedText(*withPoint));
    return detail;
}

ControlIndex fieldOf(ValueOrigin operand) noexcept
{
    // A computed value comes from both fields; a is where a user starts again.
    return operand == ValueOrigin::TextOfB ? ControlB : ControlA;
}

ShownAndSpoken shownAndSpoken(std::string shown)
{
    std::string spoken = withoutIsolates(shown);
    return { std::move(shown), std::move(spoken) };
}

Message message(std::string_view headline, std::string detail, ControlIndex field)
{
    std::string whole = std::string(headline) + "\n\n" + detail;
    return { std::string(text::kWindowTitle), shownAndSpoken(std::string(headline)), shownAndSpoken(std::move(detail)),
             shownAndSpoken(std::move(whole)), field };
}

Message failureMessage(const FindOutcome& outcome, std::string_view culprit)
{
    const ControlIndex field = fieldOf(outcome.origin);
    switch (outcome.status) {
    case FindStatus::TypeMismatch:
        return message(text::kTypeMismatch, notANumber(culprit), field);
    case FindStatus::Overflow:
        return message(text::kOverflow, text::filledIn(text::kBeyondLimits, quotedText(culprit)), field);
    case FindStatus::NotPositive:
        return message(text::kImpossible, std::string(text::kNotPositive), field);
    case FindStatus::TooManyDigits:
        return message(text::kImpossible, text::filledIn(text::kTooManyDigits, std::to_string(kSignificantDigits)),
                       field);
    case FindStatus::TooFarApart:
        return message(text::kImpossible, std::string(text::kTooFarApart), field);
    case FindStatus::OutOfMemory:
        return message(text::kOutOfMemory, std::string(text::kNoMemory), field);
    case FindStatus::Found:
    case FindStatus::Stopped:
        break;
    }
    return message("", "", field);
}

} // namespace

std::string quotedText(std::string_view text)
{
    const std::string shown = elidedMiddle(text, kQuotedEnds);
    std::string inner;
    bool rightToLeft = false;
    for (std::size_t at = 0; at < shown.size();) {
        const char32_t c = decodeUtf8(shown, at);
        rightToLeft = rightToLeft || setsRightToLeft(c);
        appendUtf8(inner, visible(c));
    }
    if (rightToLeft)
        inner = std::string(kIsolateStart) + inner + std::string(kIsolateEnd);
    return text::filledIn(text::kQuote, inner);
}

std::string withoutIsolates(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = std::min({ text.find(kIsolateStart, at), text.find(kIsolateEnd, at), text.size() });
        result.append(text.substr(at, next - at));
        at = next == text.size() ? next : next + kIsolateStart.size();
    }
    return result;
}

std::string resultToolTip(const NewResult& result, bool toolTipFits)
{
    return toolTipFits ? std::string() : result.toolTip;
}

PressOutcome pressOutcome(const FindOutcome& outcome, std::string_view textA, std::string_view textB)
{
    switch (outcome.status) {
    case FindStatus::Found: {
        NewResult result { outcome.text, outcome.origin == ValueOrigin::TextOfA,
                           elidedMiddle(outcome.text, kToolTipEnds),
                           text::filledIn(text::kAnnouncement, elidedMiddle(outcome.text, kQuotedEnds)) };
        return { PressOutcome::Kind::NewResult, std::move(result), {} };
    }
    case FindStatus::Stopped:
        return {};
    default:
        break;
    }
    const std::string_view culprit = outcome.origin == ValueOrigin::TextOfA ? textA
        : outcome.origin == ValueOrigin::TextOfB                            ? textB
                                                                            : std::string_view();
    return { PressOutcome::Kind::Failure, {}, failureMessage(outcome, culprit) };
}

PressOutcome runUnavailableOutcome()
{
    return { PressOutcome::Kind::Failure,
             {},
             message(text::kRunUnavailable, std::string(text::kRunDidNotStart), ControlA) };
}

} // namespace zolk::form
