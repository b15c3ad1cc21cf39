#include "applicationsetup.h"

#include "fixedsizeguard.h"
#include "qtext.h"
#include "texts.h"
#include "zolk_product.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <array>

namespace {

// The program's icon, 16 and 32 pixels.
QIcon programIcon()
{
    QIcon icon(QStringLiteral(":/icons/icon-32.png"));
    icon.addFile(QStringLiteral(":/icons/icon-16.png"));
    return icon;
}

} // namespace

SessionEnvironment SessionEnvironment::current()
{
    return { qgetenv("QT_QPA_PLATFORM"), qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY") };
}

// On a Wayland session the window goes to X11 through Xwayland when the
// session has it. Only there may a client place and constrain its windows:
// the window shows centred on the screen, its progress window just below it,
// and the window manager, told that its size is fixed, offers no maximise. A
// native Wayland client can do none of these: the compositor alone places
// windows, and Qt 6.4 draws a maximise button on every window it decorates.
// Without an X display the window still shows, natively on Wayland. Each list
// names a fallback: Qt tries the next platform when one cannot start (an
// Xwayland that does not answer, a missing Wayland plugin).
// The user's own QT_QPA_PLATFORM always wins, and outside a Wayland session
// Qt's own choice stands.
QByteArray chosenPlatform(const SessionEnvironment& environment)
{
    if (!environment.qtQpaPlatform.isEmpty())
        return {};
    const bool waylandSession
        = environment.xdgSessionType.toLower() == "wayland" || !environment.waylandDisplay.isEmpty();
    if (!waylandSession)
        return {};
    return environment.display.isEmpty() ? QByteArrayLiteral("wayland;xcb") : QByteArrayLiteral("xcb;wayland");
}

void choosePlatform()
{
    // Once, before QApplication reads the variable; never from a command
    // line, which the program does not take.
    const QByteArray platform = chosenPlatform(SessionEnvironment::current());
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

void setUpApplication(QApplication& application)
{
    QApplication::setApplicationName(toQString(zolk::product::kExecutableName));
    QApplication::setApplicationDisplayName(toQString(zolk::form::text::kWindowTitle));
    QApplication::setApplicationVersion(toQString(zolk::product::kVersion));
    QApplication::setDesktopFileName(toQString(zolk::product::kAppId));
    QApplication::setWindowIcon(programIcon());

    const QLocale french(QLocale::French, QLocale::France);
    QLocale::setDefault(french);
    // Qt's own texts (context menus, standard buttons) in French too.
    auto* translator = new QTranslator(&application);
    if (translator->load(french, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);

    application.installEventFilter(new FixedSizeGuard(&application));
}

QtArguments::QtArguments(int programArgc, char* programArgv[])
{
    // A program may be started with no arguments at all.
    static auto fallbackName = [] {
        std::array<char, zolk::product::kExecutableName.size() + 1> name {};
        std::ranges::copy(zolk::product::kExecutableName, name.begin());
        return name;
    }();
    argv[0] = programArgc > 0 && programArgv[0] ? programArgv[0] : fallbackName.data();
}
