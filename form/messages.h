// What a press of Trouver leaves on the window: the new text of r, or a
// French message about the field at fault. Texts are UTF-8.
#pragma once

#include "findaction.h"
#include "layout.h"

#include <string>
#include <string_view>

namespace zolk::form {

struct Message {
    std::string title;
    std::string headline; // the first line, what went wrong
    std::string detail; // the second line, why; may hold a quoted user text
    ControlIndex field = ControlA; // the field at fault: the focus goes there afterwards
};

struct PressOutcome {
    enum class Kind : std::uint8_t {
        Result, // r gets a new text
        Failure, // r keeps its text and `message` is shown
        Nothing, // the run was stopped: nothing changes
    };
    Kind kind = Kind::Nothing;
    // r gets a's own text, exactly as the field held it at the press. The
    // front-end copies its own string: a round trip through UTF-8 may not
    // be exact for every text a field can hold.
    bool resultIsA = false;
    std::string result; // otherwise, the new text of r
    Message message;
};

// `textA` and `textB` are the texts the run was given.
[[nodiscard]] PressOutcome pressOutcome(const FindOutcome& outcome, std::string_view textA, std::string_view textB);

// A user's text made fit to quote in a message: one line, control characters
// shown as U+FFFD, the middle of a long text left out, and its direction
// isolated (U+2068 ... U+2069) from the sentence around it. Text that is not
// well-formed UTF-8 shows U+FFFD for each byte that is not.
[[nodiscard]] std::string quotedText(std::string_view text);

// The text with its middle left out, "…" in its place, when it has more than
// 2 * `ends` + 1 characters; the cut never splits a character.
[[nodiscard]] std::string elidedMiddle(std::string_view text, std::size_t ends);

// The text without the invisible direction isolates, for assistive
// technology, which would otherwise read them out or stumble on them.
[[nodiscard]] std::string withoutIsolates(std::string_view text);

} // namespace zolk::form
