/*
 * Gives the announcer and the failure message accessible roles through a factory that Qt asks
 * about each object. The announcer is an invisible, unfocusable widget with no size whose new
 * accessible name is spoken when it is hidden and shown again.
 */
#include "announcer.h"

#include "failuremessage.h"

#include <QAccessibleWidget>

namespace {

// Matches on the class name alone. Null objects, non-widgets and other classes get null.
QAccessibleInterface* accessibleRole(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("Announcer"))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    if (className == QLatin1String("FailureMessage"))
        return new QAccessibleWidget(widget, QAccessible::AlertMessage);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(0, 0);
    hide();
}

void Announcer::announce(const QString& text)
{
    // The name is set before the hide and show, so the notification carries the new text when it
    // appears.
    setAccessibleName(text);
    // Screen readers speak a notification as it comes into view.
    hide();
    show();
}

void installAccessibleRoles()
{
    // A static local is initialised once, so later calls install nothing.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleRole);
        return true;
    }();
    static_cast<void>(installed);
}
