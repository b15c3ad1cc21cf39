#include "applicationsetup.h"

#include "layout.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The program's icon, 16 and 32 pixels.
QIcon programIcon()
{
    QIcon icon(QStringLiteral(":/icons/icon-32.png"));
    icon.addFile(QStringLiteral(":/icons/icon-16.png"));
    return icon;
}

} // namespace

void setUpApplication(QApplication& application)
{
    QApplication::setApplicationName(QStringLiteral("calcul-de-zolk"));
    QApplication::setApplicationDisplayName(
        QString::fromUtf8(zolk::form::kWindowTitle.data(), static_cast<qsizetype>(zolk::form::kWindowTitle.size())));
    QApplication::setApplicationVersion(QStringLiteral(ZOLK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(ZOLK_APP_ID));
    QApplication::setWindowIcon(programIcon());

    const QLocale french(QLocale::French, QLocale::France);
    QLocale::setDefault(french);
    // Qt's own texts (context menus, standard buttons) in French too.
    auto* translator = new QTranslator(&application);
    if (translator->load(french, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

QtArguments::QtArguments(int programArgc, char* programArgv[])
{
    static char fallbackName[] = "calcul-de-zolk"; // a program may be started with no arguments at all
    argv[0] = programArgc > 0 && programArgv[0] ? programArgv[0] : fallbackName;
}
