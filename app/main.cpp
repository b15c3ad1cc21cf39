#include "applicationsetup.h"
#include "fixedsizeguard.h"
#include "form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    choosePlatform();
    QtArguments qtArguments(argc, argv);
    QApplication application(qtArguments.argc, qtArguments.argv.data());
    setUpApplication(application);
    Form1 form;
    new FixedSizeGuard(form); // owned by the window
    form.show();
    return QApplication::exec();
}
