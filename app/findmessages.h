#pragma once

#include "findaction.h"

#include <QString>

#include <cstdint>

// What the user is told when the find action fails: a fixed first line and
// a second that explains it.
struct FindMessage {
    QString headline;
    QString detail;
};

// `culprit` is the text that failed to convert, for the failures that have one;
// `passes` how many passes the action made before it failed.
FindMessage findMessage(zolk::FindStatus status, const QString& culprit, std::uint64_t passes);

// A user's text made fit to quote in a message: one line, control characters
// made visible, the middle of a long text left out, and its direction kept
// from spilling into the sentence around it.
QString quotedText(const QString& text);
