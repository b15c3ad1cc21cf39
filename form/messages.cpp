#include "messages.h"

#include "numbers.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zolk::form {
namespace {

constexpr std::size_t kQuotedEnds = 30; // characters kept at each end of a long text
constexpr char32_t kReplacement = U'\uFFFD';
// U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, in UTF-8.
// The isolate opened here is closed by kIsolateEnd around every quote.
constexpr std::string_view kIsolateStart = "\xE2\x81\xA8"; // NOLINT(misc-misleading-bidirectional)
constexpr std::string_view kIsolateEnd = "\xE2\x81\xA9";

// Decodes one UTF-8 character at `text[at]`; an ill-formed sequence is one
// U+FFFD a byte, as the sequence's bytes cannot be trusted to belong together.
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

// With a comma in place of the point, would the text be a number?
bool isNumberWithComma(std::string_view text)
{
    if (text.find(',') == std::string_view::npos)
        return false;
    std::string withPoint(text);
    std::replace(withPoint.begin(), withPoint.end(), ',', '.');
    return static_cast<bool>(convertStrict(withPoint));
}

std::string notANumber(std::string_view culprit)
{
    std::string detail = quotedText(culprit) + " n'est pas un nombre.";
    if (isNumberWithComma(culprit)) {
        std::string withPoint(culprit);
        std::replace(withPoint.begin(), withPoint.end(), ',', '.');
        detail += "\nLe séparateur décimal est le point : écrivez " + quotedText(withPoint) + ".";
    }
    return detail;
}

ControlIndex fieldOf(FindOperand operand) noexcept
{
    // A computed value comes from both fields; a is where a user starts again.
    return operand == FindOperand::B ? ControlB : ControlA;
}

Message failureMessage(const FindOutcome& outcome, std::string_view culprit)
{
    const auto message = [&](std::string_view headline, std::string detail) {
        return Message { std::string(kWindowTitle), std::string(headline), std::move(detail),
                         fieldOf(outcome.operand) };
    };
    switch (outcome.status) {
    case FindStatus::TypeMismatch:
        return message("Incompatibilité de type", notANumber(culprit));
    case FindStatus::Overflow:
        return message("Dépassement de capacité", quotedText(culprit) + " dépasse les limites des nombres.");
    case FindStatus::NotPositive:
        // A computed value reaches zero only when a text with more than 15
        // significant digits was compared with a value read at 15 digits.
        if (outcome.operand == FindOperand::Computed)
            return message("Calcul impossible",
                           "Les nombres ont trop de chiffres significatifs pour être "
                           "comparés exactement (15 au plus).");
        return message("Calcul impossible", "Les deux nombres doivent être strictement positifs.");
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
    std::string quoted = "« ";
    quoted += kIsolateStart;
    for (std::size_t at = 0; at < shown.size();)
        appendUtf8(quoted, visible(decodeAt(shown, at)));
    quoted += kIsolateEnd;
    quoted += " »";
    return quoted;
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

PressOutcome pressOutcome(const FindOutcome& outcome, std::string_view textA, std::string_view textB)
{
    switch (outcome.status) {
    case FindStatus::Found:
        return { PressOutcome::Kind::Result, outcome.operand == FindOperand::A, outcome.text, {} };
    case FindStatus::Stopped:
        return {};
    default:
        break;
    }
    const std::string_view culprit = outcome.operand == FindOperand::A ? textA
        : outcome.operand == FindOperand::B                            ? textB
                                                                       : std::string_view();
    return { PressOutcome::Kind::Failure, false, {}, failureMessage(outcome, culprit) };
}

} // namespace zolk::form
