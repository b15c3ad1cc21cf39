#pragma once

#include <QWidget>

// Has a screen reader say a text without the focus moving: an invisible
// notification that shows anew with each text. A change of a field's text is
// not enough, as screen readers speak only the changes of the focused object.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);

    void announce(const QString& text);
};

// Tells assistive technology what the program's own widgets are: the
// announcer a notification, the failure message an alert. Once is enough.
void installAccessibleRoles();
