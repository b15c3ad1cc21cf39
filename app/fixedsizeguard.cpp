#include "fixedsizeguard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr Qt::WindowStates kLargerStates = Qt::WindowMaximized | Qt::WindowFullScreen;
// Marks a window whose maximum size the guard lifted: its minimum is its size.
constexpr const char* kKeptProperty = "zolkKeepsItsSize";

bool isNativeWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool isFixedSize(const QWidget* widget)
{
    return widget->minimumSize() == widget->maximumSize() || widget->property(kKeptProperty).toBool();
}

bool strayed(const QWidget* window)
{
    return window->windowState().testAnyFlags(kLargerStates) || window->size() != window->minimumSize();
}

} // namespace

bool FixedSizeGuard::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::WindowStateChange && type != QEvent::Resize)
        return QObject::eventFilter(watched, event);
    if (!watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow() || !isFixedSize(widget))
        return QObject::eventFilter(watched, event);

    if (type == QEvent::Show && isNativeWayland()) {
        letCompositorSize(widget);
        // Again once the window's own show handling is done: a message box
        // sets its fixed size there, after this filter.
        QMetaObject::invokeMethod(
            this, [window = QPointer<QWidget>(widget)] { letCompositorSize(window); }, Qt::QueuedConnection);
    } else if (type != QEvent::Show && strayed(widget)) {
        restoreLater(widget);
    }
    return QObject::eventFilter(watched, event);
}

void FixedSizeGuard::letCompositorSize(QWidget* window)
{
    if (window == nullptr || window->minimumSize() != window->maximumSize())
        return;
    window->setProperty(kKeptProperty, true);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// Queued: the change is still being delivered, on Wayland from within the
// compositor's configure that Qt is applying.
void FixedSizeGuard::restoreLater(QWidget* window)
{
    QMetaObject::invokeMethod(
        this,
        [window = QPointer<QWidget>(window)] {
            if (!window || !strayed(window))
                return;
            if (window->windowState().testAnyFlags(kLargerStates)) {
                // Through the platform window: the widget's own setWindowState
                // would also set the old size at once, while the compositor
                // still holds the window maximised, which on Wayland is a
                // protocol error. The size comes back with the compositor's
                // answer.
                if (QWindow* handle = window->windowHandle())
                    handle->setWindowStates(window->windowState() & ~kLargerStates);
            } else {
                window->resize(window->minimumSize());
            }
        },
        Qt::QueuedConnection);
}
