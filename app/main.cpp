/*
 * Picks a platform, builds and sets up the Qt application, shows the one window, and runs its
 * event loop.
 */
#include "applicationsetup.h"
#include "form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    choosePlatform();
    QtArguments qtArguments(argc, argv);
    QApplication application(qtArguments.argc, qtArguments.argv.data());
    setUpApplication(application);
    Form1 form;
    form.show();
    return QApplication::exec();
}
