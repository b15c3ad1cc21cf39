#include "messages.h"

#include "numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

namespace zolk::form {
namespace {

constexpr std::size_t kQuotedEnds = 30; // characters kept at each end of a long quoted text
constexpr std::size_t kToolTipEnds = 150; // characters a tip keeps at each end of a long result
constexpr char32_t kReplacement = U'\uFFFD';
// U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, in UTF-8.
// The isolate opened here is closed by kIsolateEnd around every quote.
constexpr std::string_view kIsolateStart = "\xE2\x81\xA8"; // NOLINT(misc-misleading-bidirectional)
constexpr std::string_view kIsolateEnd = "\xE2\x81\xA9";

// How many bytes the sequence a lead byte starts has; 0 for a byte that
// starts none (a continuation byte, or one no well-formed text holds).
int sequenceLength(unsigned char lead) noexcept
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead < 0xE0)
        return 2;
    if (lead >= 0xE0 && lead < 0xF0)
        return 3;
    if (lead >= 0xF0 && lead < 0xF5)
        return 4;
    return 0;
}

// Decodes one UTF-8 character at `text[at]`; an ill-formed sequence is one
// U+FFFD a byte, as the sequence's bytes cannot be trusted to belong together.
char32_t decodeAt(std::string_view text, std::size_t& at) noexcept
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const int length = sequenceLength(byte(at));
    if (length == 0 || text.size() - at < static_cast<std::size_t>(length)) {
        ++at;
        return kReplacement;
    }
    // The lead byte's payload: 7 bits of 1, 5 of 2, 4 of 3, 3 of 4.
    char32_t c = byte(at) & (length == 1 ? 0x7Fu : 0x7Fu >> length);
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0u) != 0x80u) {
            ++at;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3Fu);
    }
    constexpr std::array<char32_t, 5> kSmallest { 0, 0, 0x80, 0x800, 0x10000 };
    if (c < kSmallest.at(static_cast<std::size_t>(length)) || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
        ++at;
        return kReplacement;
    }
    at += static_cast<std::size_t>(length);
    return c;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One line, with the control characters made visible.
char32_t visible(char32_t c) noexcept
{
    if (c == U'\t' || c == U'\n' || c == U'\r')
        return U' ';
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return kReplacement;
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
    std::string detail = quotedText(culprit) + " n'est pas un nombre.";
    if (const std::optional<std::string> withPoint = numberWithPoint(culprit))
        detail += "\nLe séparateur décimal est le point : écrivez " + quotedText(*withPoint) + ".";
    return detail;
}

ControlIndex fieldOf(ValueOrigin operand) noexcept
{
    // A computed value comes from both fields; a is where a user starts again.
    return operand == ValueOrigin::TextOfB ? ControlB : ControlA;
}

Message failureMessage(const FindOutcome& outcome, std::string_view culprit)
{
    const auto message = [&](std::string_view headline, std::string detail) {
        std::string spoken = withoutIsolates(detail);
        return Message { std::string(kWindowTitle), std::string(headline), std::move(detail), std::move(spoken),
                         fieldOf(outcome.origin) };
    };
    switch (outcome.status) {
    case FindStatus::TypeMismatch:
        return message("Incompatibilité de type", notANumber(culprit));
    case FindStatus::Overflow:
        return message("Dépassement de capacité", quotedText(culprit) + " dépasse les limites des nombres.");
    case FindStatus::NotPositive:
        return message("Calcul impossible", "Les deux nombres doivent être strictement positifs.");
    case FindStatus::TooManyDigits:
        return message("Calcul impossible",
                       "Les nombres ont trop de chiffres significatifs pour être "
                       "comparés exactement ("
                           + std::to_string(kSignificantDigits) + " au plus).");
    case FindStatus::TooFarApart:
        return message("Calcul impossible", "Les deux nombres sont trop éloignés l'un de l'autre.");
    case FindStatus::OutOfMemory:
        return message("Mémoire insuffisante", "Le calcul demande plus de mémoire qu'il n'y en a.");
    case FindStatus::Found:
    case FindStatus::Stopped:
        break;
    }
    return message("", "");
}

} // namespace

std::string elidedMiddle(std::string_view text, std::size_t ends)
{
    std::size_t headEnd = 0;
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        if (count == ends)
            headEnd = at;
        decodeAt(text, at);
    }
    if (count <= 2 * ends + 1)
        return std::string(text);
    std::size_t tailStart = headEnd;
    for (std::size_t skip = count - 2 * ends; skip > 0; --skip)
        decodeAt(text, tailStart);
    return std::string(text.substr(0, headEnd)) + "…" + std::string(text.substr(tailStart));
}

std::string quotedText(std::string_view text)
{
    const std::string shown = elidedMiddle(text, kQuotedEnds);
    std::string inner;
    bool rightToLeft = false;
    for (std::size_t at = 0; at < shown.size();) {
        const char32_t c = decodeAt(shown, at);
        rightToLeft = rightToLeft || setsRightToLeft(c);
        appendUtf8(inner, visible(c));
    }
    if (!rightToLeft)
        return "« " + inner + " »";
    return "« " + std::string(kIsolateStart) + inner + std::string(kIsolateEnd) + " »";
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

std::string Message::joinedText() const
{
    return headline + "\n\n" + detail;
}

PressOutcome pressOutcome(const FindOutcome& outcome, std::string_view textA, std::string_view textB)
{
    switch (outcome.status) {
    case FindStatus::Found: {
        NewResult result { outcome.text, outcome.origin == ValueOrigin::TextOfA,
                           elidedMiddle(outcome.text, kToolTipEnds),
                           std::string(kControls[ControlLabel1].text) + " " + elidedMiddle(outcome.text, kQuotedEnds) };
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

std::string percentText(double fraction)
{
    // Rounded down: a run shows 100 % only once it is done.
    const auto percent = static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100));
    return std::to_string(percent) + "\u00a0%";
}

} // namespace zolk::form
