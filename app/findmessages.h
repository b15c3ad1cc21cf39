#pragma once

#include "findaction.h"

#include <QString>

// What the user is told when the find action fails: a fixed first line and
// a second that explains it.
struct FindMessage {
    QString headline;
    QString detail;
};

// `culprit` is the text that failed to convert, for the failures that have one.
FindMessage findMessage(zolk::FindStatus status, const QString& culprit);

// A user's text made fit to quote in a message: one line, control characters
// made visible, the middle of a long text left out, and its direction kept
// from spilling into the sentence around it.
QString quotedText(const QString& text);
