#pragma once

#include <QDialog>

namespace zolk::form {
struct Message;
}

// Tells what went wrong with a press: a warning icon, the headline, and the
// detail under it, each line whole as far as the screen allows. Its one
// button is Qt's own OK, in French as the whole window is: the program loads
// Qt's French translation (applicationsetup.cpp).
class FailureMessage : public QDialog
{
    Q_OBJECT

public:
    FailureMessage(const zolk::form::Message& message, QWidget* parent);
};
