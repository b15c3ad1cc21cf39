/*
 * Unit tests for outcome.h, where a failure Message holds a shown and a spoken form of its
 * headline, detail and whole text, and resultToolTip decides whether a result gets a tooltip. A
 * find runs on two texts, pressOutcome turns its result into NewResult, Failure or Nothing, and
 * the tests check each part of that outcome. Rows carry names that SCOPED_TRACE attaches to every
 * failing expectation in the loop. The local spoken helper gives the expected spoken form, so the
 * message's own stripping is checked against an independent version.
 */
#include "outcome.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace zolk;
using namespace zolk::form;

namespace {

// U+2068 and U+2069, which isolate a quoted text's direction, in UTF-8.
constexpr std::string_view kOpen = "\xE2\x81\xA8"; // NOLINT(misc-misleading-bidirectional): closed by kClose
constexpr std::string_view kClose = "\xE2\x81\xA9";

// What the user sees around a quoted text.
std::string quoted(const std::string& shown)
{
    // Tests compare against this exact frame, spaces inside the guillemets included.
    return "« " + shown + " »";
}

// ...and around one that holds right-to-left letters or direction controls.
std::string isolated(const std::string& shown)
{
    // The isolates sit inside the guillemets, so only the quoted text is set apart from the
    // sentence's direction.
    return "« " + std::string(kOpen) + shown + std::string(kClose) + " »";
}

// What assistive technology is handed for a shown text: the same without
// its isolates, which are no text to read out.
std::string spoken(std::string shown)
{
    // After an erase, the next search starts at the same index, because the following bytes have
    // shifted into place. Each mark is stripped in its own pass; for example, open, close, open
    // loses both opens in the first pass and the close in the second, leaving "".
    for (const std::string_view mark : { kOpen, kClose }) {
        for (std::size_t at = shown.find(mark); at != std::string::npos; at = shown.find(mark, at))
            shown.erase(at, mark.size());
    }
    return shown;
}

PressOutcome press(const std::string& a, const std::string& b)
{
    // pressOutcome needs the same texts the find ran on, to quote them and to judge whether a
    // result is a's writing.
    return pressOutcome(runFindAction(a, b), a, b);
}

// A named expected result. isTextOfA says whether the text is a's own writing, such as "12.0" kept
// over "12".
struct ResultRow {
    const char* name;
    const char* a;
    const char* b;
    bool isTextOfA;
    const char* text;
};

// Each row must give NewResult, with the announcement being the French prefix plus the whole text.
// 12 and 18 give "6", not a's text; 4 and 12 give "4", which is.
TEST(PressOutcome, resultsSayWhetherTheyAreAsOwnText)
{
    const ResultRow rows[] = {
        { "b's multiple", "12", "18", false, "6" },
        { "a divides b", "4", "12", true, "4" },
        { "a's own writing", "12.0", "12", true, "12.0" },
        { "equal texts", "ZOLK 1", "ZOLK 2", true, "ZOLK 1" },
        { "empty texts", "", "", true, "" },
        { "decimals", "0.3", "0.1", false, "0.1" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const PressOutcome outcome = press(row.a, row.b);
        EXPECT_EQ(outcome.kind, PressOutcome::Kind::NewResult);
        EXPECT_EQ(outcome.result.isTextOfA, row.isTextOfA);
        EXPECT_EQ(outcome.result.text, row.text);
        EXPECT_EQ(outcome.result.announcement, std::string("Le ZOLK est : ") + row.text);
    }
}

TEST(PressOutcome, aLongResultHasItsMiddleLeftOutOfTipAndAnnouncement)
{
    // 402 characters: the tooltip keeps 150 at each end ("1" and 149 twos) around an ellipsis, and
    // the announcement keeps 30 at each end.
    const std::string digits = "1" + std::string(400, '2') + "3";
    const PressOutcome outcome = press(digits, digits);
    ASSERT_EQ(outcome.kind, PressOutcome::Kind::NewResult);
    EXPECT_EQ(outcome.result.text, digits);
    EXPECT_EQ(outcome.result.toolTip, "1" + std::string(149, '2') + "…" + std::string(149, '2') + "3");
    EXPECT_EQ(outcome.result.announcement, "Le ZOLK est : 1" + std::string(29, '2') + "…" + std::string(29, '2') + "3");
    EXPECT_EQ(press("12", "18").result.toolTip, "6") << "a short result's tip is the result whole";
}

// fits is the view's measurement, handed in by the caller. toolTip is what resultToolTip should
// return, and it is empty when no tooltip is wanted.
struct ToolTipRow {
    const char* name;
    const char* a;
    const char* b;
    bool fits; // as the view measured the tip's text in r
    std::string toolTip;
};

// When the result fits r, there is no tooltip, even for a long result. When it does not, a
// ten-digit result comes back whole. A 402-character one is cut to 150 characters at each end,
// like the result's own toolTip.
TEST(ResultToolTip, onlyWhenRIsTooNarrow)
{
    const std::string digits = "1" + std::string(400, '2') + "3";
    const ToolTipRow rows[] = {
        { "short, fits", "12", "18", true, "" },
        { "short, too wide for a narrow r", "12", "18", false, "6" },
        { "long, fits a wide r", "7777777777", "7777777777", true, "" },
        { "long, too wide", "7777777777", "7777777777", false, "7777777777" },
        { "past a screenful", digits.c_str(), digits.c_str(), false,
          "1" + std::string(149, '2') + "…" + std::string(149, '2') + "3" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(resultToolTip(press(row.a, row.b).result, row.fits), row.toolTip);
    }
}

// A named failure: the headline and detail as shown, and the control the message points at.
struct FailureRow {
    const char* name;
    const char* a;
    const char* b;
    const char* headline;
    std::string detail;
    ControlIndex field;
};

// Each headline is the same shown and spoken. A detail's spoken form is its shown form without
// isolates. whole joins the headline, a blank line and the detail in both forms. Letters, a
// decimal comma, overflow, non-positive values, more than 15 significant digits, and numbers too
// far apart are all covered. The hint about the point appears only where a point would make a
// number.
TEST(PressOutcome, failuresExplainAndPointAtTheField)
{
    const FailureRow rows[] = {
        { "letters in a", "12abc", "18", "Incompatibilité de type", quoted("12abc") + " n'est pas un nombre.",
          ControlA },
        { "letters in b", "18", "12abc", "Incompatibilité de type", quoted("12abc") + " n'est pas un nombre.",
          ControlB },
        { "a decimal comma", "2,5", "5", "Incompatibilité de type",
          quoted("2,5") + " n'est pas un nombre.\nLe séparateur décimal est le point : écrivez " + quoted("2.5") + ".",
          ControlA },
        { "commas that make no number", "1,2,3", "5", "Incompatibilité de type",
          quoted("1,2,3") + " n'est pas un nombre.", ControlA },
        { "overflow in a", "1E400", "5", "Dépassement de capacité",
          quoted("1E400") + " dépasse les limites des nombres.", ControlA },
        { "overflow in b", "5", "-1E400", "Dépassement de capacité",
          quoted("-1E400") + " dépasse les limites des nombres.", ControlB },
        { "zero in a", "0", "5", "Calcul impossible", "Les deux nombres doivent être strictement positifs.", ControlA },
        { "negative b", "5", "-4", "Calcul impossible", "Les deux nombres doivent être strictement positifs.",
          ControlB },
        { "too many digits", "2.0000000000000004", "1.0000000000000002", "Calcul impossible",
          "Les nombres ont trop de chiffres significatifs pour être comparés exactement (15 au plus).", ControlA },
        { "too far apart", "1", "1E20", "Calcul impossible", "Les deux nombres sont trop éloignés l'un de l'autre.",
          ControlA },
        { "right-to-left text", "مرحبا", "5", "Incompatibilité de type", isolated("مرحبا") + " n'est pas un nombre.",
          ControlA },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const PressOutcome outcome = press(row.a, row.b);
        ASSERT_EQ(outcome.kind, PressOutcome::Kind::Failure);
        const Message& message = outcome.message;
        EXPECT_EQ(message.title, "Calcul de ZOLK");
        EXPECT_EQ(message.headline.shown, row.headline);
        EXPECT_EQ(message.headline.spoken, row.headline);
        EXPECT_EQ(message.detail.shown, row.detail);
        EXPECT_EQ(message.detail.spoken, spoken(row.detail));
        EXPECT_EQ(message.whole.shown, std::string(row.headline) + "\n\n" + row.detail);
        EXPECT_EQ(message.whole.spoken, std::string(row.headline) + "\n\n" + spoken(row.detail));
        EXPECT_EQ(message.field, row.field);
    }
}

// A FindOutcome built by hand with an out-of-memory status quotes neither text, yet it still
// yields a Failure that points at ControlA.
TEST(PressOutcome, outcomesNoTextReachesStillExplain)
{
    const struct {
        const char* name = nullptr;
        FindOutcome outcome {};
        const char* headline = nullptr;
        const char* detail = nullptr;
    } rows[] = {
        { "out of memory",
          { FindStatus::OutOfMemory, {}, 10, ValueOrigin::None },
          "Mémoire insuffisante",
          "Le calcul demande plus de mémoire qu'il n'y en a." },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const PressOutcome outcome = pressOutcome(row.outcome, "1", "2");
        ASSERT_EQ(outcome.kind, PressOutcome::Kind::Failure);
        EXPECT_EQ(outcome.message.headline.shown, row.headline);
        EXPECT_EQ(outcome.message.detail.shown, row.detail);
        EXPECT_EQ(outcome.message.field, ControlA);
    }
}

TEST(PressOutcome, rightToLeftQuotesAreIsolatedOnScreenOnly)
{
    // Shown text isolates the Arabic quote. The spoken detail and the spoken whole both keep the
    // plain guillemets.
    const Message message = press("مرحبا", "5").message;
    EXPECT_EQ(message.detail.shown, isolated("مرحبا") + " n'est pas un nombre.");
    EXPECT_EQ(message.detail.spoken, "« مرحبا » n'est pas un nombre.");
    EXPECT_EQ(message.whole.spoken, "Incompatibilité de type\n\n« مرحبا » n'est pas un nombre.");
}

TEST(PressOutcome, aStoppedRunChangesNothing)
{
    // Whatever this run returns with these extra arguments, pressOutcome must give Kind::Nothing,
    // leaving the form as it was.
    const PressOutcome outcome = pressOutcome(runFindAction("1", "1000000", {}, nullptr, 10), "1", "1000000");
    EXPECT_EQ(outcome.kind, PressOutcome::Kind::Nothing);
}

// shown is the expected text between the guillemets.
struct QuoteRow {
    const char* name;
    std::string text;
    std::string shown;
};

// Whitespace controls become spaces, and other C0 and C1 controls become U+FFFD. Each ill-formed
// UTF-8 byte gets its own U+FFFD; for example, the overlong C0 AF gives two. Past 61 characters,
// 30 are kept at each end, and an emoji at a cut counts as one character. A megabyte of input
// shortens the same way.
TEST(QuotedText, showsOneSafeLine)
{
    const std::string a29(29, 'a');
    const QuoteRow rows[] = {
        { "plain", "abc", "abc" },
        { "empty", "", "" },
        { "tab and newline", "a\tb\nc\r", "a b c " },
        { "NUL and bell", std::string("a\0b\a", 4), "a\uFFFDb\uFFFD" },
        { "escape and C1 control", "\x1b[1m\u0085", "\uFFFD[1m\uFFFD" },
        { "markup stays text", "<b>x</b>", "<b>x</b>" },
        { "accents", "é à ü", "é à ü" },
        { "long", std::string(100, '9'), std::string(30, '9') + "…" + std::string(30, '9') },
        { "61 characters stay whole", std::string(61, '7'), std::string(61, '7') },
        { "emoji at the cuts", a29 + "😀" + std::string(40, 'b') + "😀" + std::string(29, 'c'),
          a29 + "😀…😀" + std::string(29, 'c') },
        { "stray continuation byte", "1\x80", "1\uFFFD" },
        { "cut-off sequence", "1\xE2\x82", "1\uFFFD\uFFFD" },
        { "overlong slash", "\xC0\xAF", "\uFFFD\uFFFD" },
        { "encoded surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD" },
        { "beyond U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD" },
        { "left-to-right scripts other than Latin", "Ωμέγα 中文", "Ωμέγα 中文" },
        { "a megabyte", std::string(1'000'000, '7'), std::string(30, '7') + "…" + std::string(30, '7') },
    };
    for (const auto& row : rows)
        EXPECT_EQ(quotedText(row.text), quoted(row.shown)) << row.name;
}

// Right-to-left scripts, RLM, an unterminated RLO or LRI, and Phoenician beyond the BMP are all
// wrapped in isolates.
TEST(QuotedText, isolatesOnlyWhatCouldTurnTheSentence)
{
    const QuoteRow rows[] = {
        { "Hebrew", "שלום", "שלום" },
        { "Arabic among digits", "12مرحبا", "12مرحبا" },
        { "Arabic presentation form", "\uFEFB", "\uFEFB" },
        { "right-to-left mark", "12\u200F", "12\u200F" },
        // Unterminated on purpose: what a user may type.
        // NOLINTBEGIN(misc-misleading-bidirectional)
        { "right-to-left override", "\u202E12", "\u202E12" },
        { "left-to-right isolate", "\u2066ab", "\u2066ab" },
        // NOLINTEND(misc-misleading-bidirectional)
        { "Phoenician, past the BMP", "\U00010900", "\U00010900" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(quotedText(row.text), isolated(row.shown)) << row.name;
}

// spoken is the expected text once the isolates are removed.
struct IsolatesRow {
    const char* name;
    std::string text;
    std::string spoken;
};

TEST(WithoutIsolates, keepsEverythingElse)
{
    // Unbalanced isolates go too: open, close, open becomes "", while text with none is returned
    // unchanged.
    const IsolatesRow rows[] = {
        { "a quote", isolated("مرحبا") + " n'est pas un nombre.", "« مرحبا » n'est pas un nombre." },
        { "none", "sans isolant", "sans isolant" },
        { "empty", "", "" },
        { "isolates only", std::string(kOpen) + std::string(kClose) + std::string(kOpen), "" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(withoutIsolates(row.text), row.spoken) << row.name;
}

} // namespace
