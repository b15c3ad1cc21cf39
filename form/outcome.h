// What a press of Trouver leaves on the window: the new text of r, or a
// French message about the field at fault, with what a screen reader says of
// each. Texts are UTF-8; their words are in texts.h.
#pragma once

#include "findaction.h"
#include "layout.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zolk::form {

// A text as shown, and as a screen reader should say it: without the
// invisible direction isolates, which it would read out or stumble on.
struct ShownAndSpoken {
    std::string shown;
    std::string spoken;
};

struct Message {
    std::string title;
    ShownAndSpoken headline; // the first line, what went wrong
    ShownAndSpoken detail; // the second line, why; may quote a user's text
    // Headline and detail as one text, a blank line between, for a box that
    // shows only one text.
    ShownAndSpoken whole;
    ControlIndex field = ControlA; // the field at fault: the focus goes there afterwards
};

// A new text for r.
struct NewResult {
    std::string text;
    // The text is a's own, exactly as the field held it at the press. A view
    // that holds a's text in another encoding shows its own copy, taken at
    // the press: a round trip through UTF-8 may not be exact for every text
    // a field holds.
    bool isTextOfA = false;
    // The whole text with its middle left out past a screenful: r's tip when
    // r is too narrow to show it (resultToolTip), and what the view measures
    // to tell, so that a megabyte is never measured.
    std::string toolTip;
    // What a screen reader says of the new result, without the focus moving:
    // the label's words, then the result, its middle left out when long.
    std::string announcement;
};

// r's tip after a new result, given whether `result.toolTip` fits whole
// between r's margins in r's font, as the view measured it: empty when it
// fits, r showing the result whole; else `result.toolTip`. r keeps the tip
// until the user edits r.
[[nodiscard]] std::string resultToolTip(const NewResult& result, bool toolTipFits);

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

// What a press leaves when its run could not even start (a page whose
// worker did not load): a message of its own, since nothing is known of the
// numbers.
[[nodiscard]] PressOutcome runUnavailableOutcome();

// A user's text made fit to quote in a message: one line, control characters
// shown as U+FFFD, and the middle of a long text left out. A text that holds
// right-to-left letters or direction controls has its direction isolated
// (U+2068 ... U+2069) from the sentence around it; others need no isolate,
// and some fonts draw one as a box. Text that is not well-formed UTF-8 shows
// U+FFFD for each byte that is not.
[[nodiscard]] std::string quotedText(std::string_view text);

// The text without the invisible direction isolates, for assistive
// technology.
[[nodiscard]] std::string withoutIsolates(std::string_view text);

} // namespace zolk::form
