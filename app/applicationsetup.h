#pragma once

#include <QByteArray>

#include <array>

class QApplication;

// What decides which of Qt's windowing platforms serves the window: the
// environment variables of that name, as the session sets them.
struct SessionEnvironment {
    QByteArray qtQpaPlatform; // QT_QPA_PLATFORM, the user's own choice
    QByteArray xdgSessionType; // XDG_SESSION_TYPE: "x11", "wayland", "tty"…
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray display; // DISPLAY, the X server (Xwayland on a Wayland session)

    static SessionEnvironment current();
};

// The value for QT_QPA_PLATFORM that the program asks Qt for, or an empty
// value to leave Qt's own choice (and the user's) alone.
QByteArray chosenPlatform(const SessionEnvironment& environment);

// Sets QT_QPA_PLATFORM as chosenPlatform says, before QApplication reads it.
void choosePlatform();

// Names, version, the icon every window shows, French locale and Qt's own
// French translations; windows of fixed size kept as they are made.
void setUpApplication(QApplication& application);

// The program takes no command line, and Qt reads options of its own from it
// (-qwindowtitle, -stylesheet, -reverse…): Qt is handed the program's name only.
struct QtArguments {
    QtArguments(int programArgc, char* programArgv[]);

    int argc = 1;
    std::array<char*, 2> argv {};
};
