// What a press of Trouver leaves on the window: the new text of r, or a
// French message about the field at fault. Texts are UTF-8.
#pragma once

#include "findaction.h"
#include "layout.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zolk::form {

struct Message {
    std::string title;
    std::string headline; // the first line, what went wrong
    std::string detail; // the second line, why; may hold a quoted user text
    // The detail as a screen reader should read it: without the invisible
    // direction isolates, which it would read out or stumble on.
    std::string spokenDetail;
    ControlIndex field = ControlA; // the field at fault: the focus goes there afterwards

    // Headline and detail as one text, for a box that shows a single one.
    [[nodiscard]] std::string joinedText() const;
};

// A new text for r.
struct NewResult {
    std::string text; // UTF-8
    // The text is a's own, exactly as the field held it at the press. A
    // front-end that holds a's text in another encoding shows its own copy:
    // a round trip through UTF-8 may not be exact for every text a field holds.
    bool isTextOfA = false;
    // The whole text with its middle left out past a screenful, for a tip
    // when r is too narrow to show the text whole.
    std::string toolTip;
    // What a screen reader says of the new result, without the focus moving:
    // the label's words, then the result, its middle left out when long.
    std::string announcement;
};

struct PressOutcome {
    enum class Kind : std::uint8_t {
        NewResult, // r gets `result`
        Failure, // r keeps its text and `message` is shown
        Nothing, // the run was stopped: nothing changes
    };
    Kind kind = Kind::Nothing;
    NewResult result;
    Message message;
};

// `textA` and `textB` are the texts the run was given.
[[nodiscard]] PressOutcome pressOutcome(const FindOutcome& outcome, std::string_view textA, std::string_view textB);

// A user's text made fit to quote in a message: one line, control characters
// shown as U+FFFD, and the middle of a long text left out. A text that holds
// right-to-left letters or direction controls has its direction isolated
// (U+2068 ... U+2069) from the sentence around it; others need no isolate,
// and some fonts draw one as a box. Text that is not well-formed UTF-8 shows
// U+FFFD for each byte that is not.
[[nodiscard]] std::string quotedText(std::string_view text);

// The text with its middle left out, "…" in its place, when it has more than
// 2 * `ends` + 1 characters; the cut never splits a character.
[[nodiscard]] std::string elidedMiddle(std::string_view text, std::size_t ends);

// The text without the invisible direction isolates, for assistive
// technology, which would otherwise read them out or stumble on them.
[[nodiscard]] std::string withoutIsolates(std::string_view text);

// The texts of the progress window a long press shows.
inline constexpr std::string_view kProgressTitle = kWindowTitle;
inline constexpr std::string_view kProgressLine = "Calcul en cours…";
inline constexpr std::string_view kCancelCaption = "Annuler";
// The button that closes a message, where the platform gives none of its own.
inline constexpr std::string_view kOkCaption = "OK";
inline constexpr std::string_view kProgressBarName = "Progression du calcul";

// A fraction as the French write a percentage, with a no-break space before
// the sign.
//
// Examples of percentText:
//   0      -> "0 %"
//   0.25   -> "25 %"
//   0.999  -> "99 %"
//   1      -> "100 %"
[[nodiscard]] std::string percentText(double fraction);

} // namespace zolk::form
