#pragma once

#include <array>

class QApplication;

// Names, version, the icon every window shows, French locale and Qt's own
// French translations.
void setUpApplication(QApplication& application);

// The program takes no command line, and Qt reads options of its own from it
// (-qwindowtitle, -stylesheet, -reverse…): Qt is handed the program's name only.
struct QtArguments {
    QtArguments(int programArgc, char* programArgv[]);

    int argc = 1;
    std::array<char*, 2> argv {};
};
