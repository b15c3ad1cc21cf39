/*
 * Unit tests for the form's message helpers. Most tests run two texts through a find and then
 * through pressOutcome, and check which of three outcomes comes back: a new result, a failure
 * message, or nothing. A new result carries its tooltip and its announcement. A failure message
 * carries its headline, its detail, the spoken detail and the field it points at. quotedText,
 * elidedMiddle and withoutIsolates are checked one table row at a time. The percentText cases are
 * read from the comments in messages.h, so those comments and the code must agree.
 */
#include "headerexamples.h"
#include "messages.h"

#include <gtest/gtest.h>

#include <string>

using namespace zolk;
using namespace zolk::form;

namespace {

// U+2068 and U+2069, which isolate a quoted text's direction, in UTF-8.
constexpr std::string_view kOpen = "\xE2\x81\xA8"; // NOLINT(misc-misleading-bidirectional): closed by kClose
constexpr std::string_view kClose = "\xE2\x81\xA9";

// What the user sees around a quoted text.
std::string quoted(const std::string& shown)
{
    // Tests compare quotedText's output with this exact frame, so the spaces inside the guillemets
    // are part of every expected string.
    return "« " + shown + " »";
}

// ...and around one that holds right-to-left letters or direction controls.
std::string isolated(const std::string& shown)
{
    // The isolates sit inside the guillemets and their spaces, so only the quoted text's direction
    // is set apart, not the sentence's punctuation.
    return "« " + std::string(kOpen) + shown + std::string(kClose) + " »";
}

// Hands pressOutcome the same two texts the find ran on, because it quotes them in failures and
// tells from them whether a result is a's own writing.
PressOutcome press(const std::string& a, const std::string& b)
{
    return pressOutcome(runFindAction(a, b), a, b);
}

// One expected successful press. isTextOfA says whether the result text is taken from a as typed;
// for example, "12.0" with "12" keeps "12.0".
struct ResultRow {
    const char* a;
    const char* b;
    bool isTextOfA;
    const char* text;
};

// Every row must end in NewResult, and its announcement is the fixed French prefix followed by the
// whole text. For example, 12 and 18 give "6", which is not a's text, while 4 and 12 give "4",
// which is. Unequal non-numeric texts and two empty texts still count as results here.
TEST(PressOutcome, resultsSayWhetherTheyAreAsOwnText)
{
    const ResultRow rows[] = {
        { "12", "18", false, "6" },     { "4", "12", true, "4" },
        { "12.0", "12", true, "12.0" }, { "ZOLK 1", "ZOLK 2", true, "ZOLK 1" },
        { "", "", true, "" },           { "0.3", "0.1", false, "0.1" },
    };
    for (const auto& row : rows) {
        const PressOutcome outcome = press(row.a, row.b);
        // Each expectation streams both inputs, so a failing row can be told apart from the others
        // in the loop.
        EXPECT_EQ(outcome.kind, PressOutcome::Kind::NewResult) << row.a << " / " << row.b;
        EXPECT_EQ(outcome.result.isTextOfA, row.isTextOfA) << row.a << " / " << row.b;
        EXPECT_EQ(outcome.result.text, row.text) << row.a << " / " << row.b;
        EXPECT_EQ(outcome.result.announcement, std::string("Le ZOLK est : ") + row.text) << row.a << " / " << row.b;
    }
}

// The text is 402 characters: "1", then 400 twos, then "3". The result keeps it whole. The tooltip
// keeps 150 characters at each end around an ellipsis ("1" plus 149 twos). The announcement keeps
// only 30 at each end.
TEST(PressOutcome, aLongResultHasItsMiddleLeftOutOfTipAndAnnouncement)
{
    const std::string digits = "1" + std::string(400, '2') + "3";
    const PressOutcome outcome = press(digits, digits);
    ASSERT_EQ(outcome.kind, PressOutcome::Kind::NewResult);
    EXPECT_EQ(outcome.result.text, digits);
    EXPECT_EQ(outcome.result.toolTip, "1" + std::string(149, '2') + "…" + std::string(149, '2') + "3");
    EXPECT_EQ(outcome.result.announcement, "Le ZOLK est : 1" + std::string(29, '2') + "…" + std::string(29, '2') + "3");
    EXPECT_EQ(press("12", "18").result.toolTip, "6") << "a short result's tip is the result whole";
}

// detail is a std::string because the rows build it with quoted(). field is the control the
// failure points the user at.
struct FailureRow {
    const char* a;
    const char* b;
    const char* headline;
    std::string detail;
    ControlIndex field;
};

// The rows cover letters, a decimal comma, a bare comma list, overflow, non-positive numbers, more
// than 15 significant digits, and numbers too far apart. The hint about the decimal point appears
// for "2,5" but not for "1,2,3". When the failure is about a single text, field names the control
// holding that text. The rows about digits and distance both expect ControlA.
TEST(PressOutcome, failuresExplainAndPointAtTheField)
{
    const FailureRow rows[] = {
        { "12abc", "18", "Incompatibilité de type", quoted("12abc") + " n'est pas un nombre.", ControlA },
        { "18", "12abc", "Incompatibilité de type", quoted("12abc") + " n'est pas un nombre.", ControlB },
        { "2,5", "5", "Incompatibilité de type",
          quoted("2,5") + " n'est pas un nombre.\nLe séparateur décimal est le point : écrivez " + quoted("2.5") + ".",
          ControlA },
        { "1,2,3", "5", "Incompatibilité de type", quoted("1,2,3") + " n'est pas un nombre.", ControlA },
        { "1E400", "5", "Dépassement de capacité", quoted("1E400") + " dépasse les limites des nombres.", ControlA },
        { "5", "-1E400", "Dépassement de capacité", quoted("-1E400") + " dépasse les limites des nombres.", ControlB },
        { "0", "5", "Calcul impossible", "Les deux nombres doivent être strictement positifs.", ControlA },
        { "5", "-4", "Calcul impossible", "Les deux nombres doivent être strictement positifs.", ControlB },
        { "2.0000000000000004", "1.0000000000000002", "Calcul impossible",
          "Les nombres ont trop de chiffres significatifs pour être comparés exactement (15 au plus).", ControlA },
        { "1", "1E20", "Calcul impossible", "Les deux nombres sont trop éloignés l'un de l'autre.", ControlA },
    };
    for (const auto& row : rows) {
        const PressOutcome outcome = press(row.a, row.b);
        ASSERT_EQ(outcome.kind, PressOutcome::Kind::Failure) << row.a << " / " << row.b;
        EXPECT_EQ(outcome.message.title, "Calcul de ZOLK");
        EXPECT_EQ(outcome.message.headline, row.headline) << row.a << " / " << row.b;
        EXPECT_EQ(outcome.message.detail, row.detail) << row.a << " / " << row.b;
        EXPECT_EQ(outcome.message.field, row.field) << row.a << " / " << row.b;
        // The spoken detail must be the shown detail with its isolates removed. joinedText must be
        // the headline, a blank line, then the detail.
        EXPECT_EQ(outcome.message.spokenDetail, withoutIsolates(row.detail)) << row.a << " / " << row.b;
        EXPECT_EQ(outcome.message.joinedText(), std::string(row.headline) + "\n\n" + row.detail);
    }
}

// pressOutcome is fed a FindOutcome directly here. An out-of-memory status has no offending text
// to quote, yet it must still produce a Failure pointing at ControlA.
TEST(PressOutcome, outcomesNoTextReachesStillExplain)
{
    const struct {
        FindOutcome outcome {};
        const char* headline = nullptr;
        const char* detail = nullptr;
    } rows[] = {
        { { FindStatus::OutOfMemory, {}, 10, ValueOrigin::None },
          "Mémoire insuffisante",
          "Le calcul demande plus de mémoire qu'il n'y en a." },
    };
    for (const auto& row : rows) {
        const PressOutcome outcome = pressOutcome(row.outcome, "1", "2");
        ASSERT_EQ(outcome.kind, PressOutcome::Kind::Failure) << row.headline;
        EXPECT_EQ(outcome.message.headline, row.headline);
        EXPECT_EQ(outcome.message.detail, row.detail);
        EXPECT_EQ(outcome.message.field, ControlA);
    }
}

TEST(PressOutcome, rightToLeftQuotesAreIsolatedOnScreenOnly)
{
    // Arabic letters make the shown detail wrap the quote in isolates, while the spoken detail
    // keeps the plain guillemets.
    const PressOutcome outcome = press("مرحبا", "5");
    ASSERT_EQ(outcome.kind, PressOutcome::Kind::Failure);
    EXPECT_EQ(outcome.message.detail, isolated("مرحبا") + " n'est pas un nombre.");
    EXPECT_EQ(outcome.message.spokenDetail, "« مرحبا » n'est pas un nombre.");
}

TEST(PressOutcome, aStoppedRunChangesNothing)
{
    // The outcome of this run, called with these extra arguments, must be Kind::Nothing.
    const PressOutcome outcome = pressOutcome(runFindAction("1", "1000000", {}, nullptr, 10), "1", "1000000");
    EXPECT_EQ(outcome.kind, PressOutcome::Kind::Nothing);
}

// shown is the expected text between the guillemets. name labels a failing row.
struct QuoteRow {
    const char* name;
    std::string text;
    std::string shown;
};

// Tab, newline and CR each become a space, and C0 and C1 controls become U+FFFD. Markup passes
// through unchanged. Each byte that cannot start or continue a valid UTF-8 sequence gets its own
// U+FFFD; for example, the cut-off E2 82 gives two. Past 61 characters, 30 are kept at each end.
// In the emoji row, 29 'a's plus the emoji make 30 characters, so each emoji counts as one
// character and stays whole.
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
    };
    for (const auto& row : rows)
        EXPECT_EQ(quotedText(row.text), quoted(row.shown)) << row.name;
}

TEST(QuotedText, isolatesOnlyWhatCouldTurnTheSentence)
{
    // Hebrew, Arabic and Arabic presentation forms get isolates. So do RLM, RLO, LRI and
    // Phoenician (outside the BMP). Greek and CJK text, tested afterwards, does not.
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
    // Left-to-right scripts other than Latin need no isolate either.
    EXPECT_EQ(quotedText("Ωμέγα 中文"), quoted("Ωμέγα 中文"));
}

TEST(QuotedText, aMegabyteQuotesShort)
{
    // A million characters shorten exactly as a hundred do: 30 characters, an ellipsis, then 30
    // more.
    EXPECT_EQ(quotedText(std::string(1'000'000, '7')), quoted(std::string(30, '7') + "…" + std::string(30, '7')));
}

// ends is the number of characters kept on each side of the ellipsis.
struct ElisionRow {
    const char* name;
    std::string text;
    std::size_t ends;
    std::string shown;
};

// A text of up to 2*ends+1 characters stays whole; a longer one becomes ends characters, "…", then
// ends characters. With ends 0 a non-empty text becomes the ellipsis alone, and an empty text
// stays empty. Code points count as one character each, and so does each ill-formed byte, which is
// kept as it is rather than replaced.
TEST(ElidedMiddle, keepsBothEndsWholeCharacters)
{
    const ElisionRow rows[] = {
        { "short", "abc", 1, "abc" },
        { "exactly 2n+1", "abcde", 2, "abcde" },
        { "one more", "abcdef", 2, "ab…ef" },
        { "no ends", "abc", 0, "…" },
        { "empty", "", 3, "" },
        { "accents count once", "éééééé", 2, "éé…éé" },
        { "emoji count once", "😀😀😀😀😀😀", 2, "😀😀…😀😀" },
        { "ill-formed bytes count one each", "\xff\xfe\xfd\xfc\xfb\xfa", 2, "\xff\xfe…\xfb\xfa" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(elidedMiddle(row.text, row.ends), row.shown) << row.name;
}

TEST(WithoutIsolates, keepsEverythingElse)
{
    // Every U+2068 and U+2069 is removed, even unbalanced ones, as the last line shows. All other
    // bytes are kept.
    EXPECT_EQ(withoutIsolates(isolated("مرحبا") + " n'est pas un nombre."), "« مرحبا » n'est pas un nombre.");
    EXPECT_EQ(withoutIsolates("sans isolant"), "sans isolant");
    EXPECT_EQ(withoutIsolates(""), "");
    EXPECT_EQ(withoutIsolates(std::string(kOpen) + std::string(kClose) + std::string(kOpen)), "");
}

TEST(PercentText, headerExamples)
{
    // The input and expected pairs come from the percentText comments in messages.h, and at least
    // four must be there.
    const auto examples = testsupport::headerExamples("messages.h", "percentText");
    ASSERT_GE(examples.size(), 4U);
    for (const auto& [input, expected] : examples) {
        std::string french = expected;
        // Only the first space is turned into a no-break space, so each expected string may hold
        // just one.
        french.replace(french.find(' '), 1, "\u00a0"); // the comment shows the no-break space as a space
        EXPECT_EQ(percentText(std::stod(input)), french) << input;
    }
}

} // namespace
