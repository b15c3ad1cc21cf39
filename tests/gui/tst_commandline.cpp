/*
 * Starts the program as main does, but with Qt's own options on its command line: a window title,
 * reverse layout, a missing style sheet and the windows style. It then checks that none of them
 * reaches the window's title, the platform window's title, the layout direction, the style sheet
 * or the style. Failures are counted and all reported, not stopped at the first, and any of them
 * makes the exit code 1.
 */
#include "applicationsetup.h"
#include "form1.h"

#include <QApplication>
#include <QStyle>
#include <QTest>

#include <array>

// Qt's own command-line options change nothing: the program hands Qt its
// name only, as main does.
int main(int, char*[])
{
    std::array<char*, 8> options { const_cast<char*>("calcul-de-zolk"), const_cast<char*>("-qwindowtitle"),
                                   const_cast<char*>("Autre titre"),    const_cast<char*>("-reverse"),
                                   const_cast<char*>("-stylesheet"),    const_cast<char*>("/nonexistent.qss"),
                                   const_cast<char*>("-style"),         const_cast<char*>("windows") };
    // qtArguments must outlive application, since QApplication keeps a reference to argc and uses
    // the argv array for its whole life.
    QtArguments qtArguments(static_cast<int>(options.size()), options.data());
    QApplication application(qtArguments.argc, qtArguments.argv.data());
    setUpApplication(application);
    // Read after setUpApplication, so the last check compares against the program's own style; it
    // also requires that style not to be windows, or the check could not tell the option apart.
    const QString defaultStyle = QApplication::style()->name();
    Form1 form;
    form.show();

    int failures = 0;
    const auto check = [&failures](bool ok, const char* what) {
        if (!ok) {
            qWarning("FAIL: %s", what);
            ++failures;
        }
    };
    check(QApplication::arguments() == QStringList { QStringLiteral("calcul-de-zolk") },
          "Qt sees the program's name only");
    check(form.windowTitle() == u"Calcul de ZOLK", "the window keeps its title");
    // The platform window's title is checked only after the window is exposed, once windowHandle
    // exists.
    check(QTest::qWaitForWindowExposed(&form), "the window shows");
    check(form.windowHandle() != nullptr && form.windowHandle()->title() == u"Calcul de ZOLK",
          "the platform window keeps its title");
    check(QApplication::layoutDirection() == Qt::LeftToRight, "the layout stays left to right");
    check(application.styleSheet().isEmpty(), "no style sheet is loaded");
    check(QApplication::style()->name() == defaultStyle && defaultStyle != u"windows", "the platform's style stays");
    return failures == 0 ? 0 : 1;
}
