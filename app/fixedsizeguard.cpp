#include "fixedsizeguard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QWidget>

namespace {

constexpr Qt::WindowStates kLargerStates = Qt::WindowMaximized | Qt::WindowFullScreen;

bool isNativeWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

FixedSizeGuard::FixedSizeGuard(QWidget& window)
    : QObject(&window)
    , m_window(window)
    , m_size(window.size())
{
    if (isNativeWayland())
        m_window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_window.installEventFilter(this);
}

bool FixedSizeGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Resize)
        && !m_restoring && strayed()) {
        // Queued: the change is still being delivered, on Wayland from
        // within the compositor's configure that Qt is applying.
        m_restoring = true;
        QMetaObject::invokeMethod(this, &FixedSizeGuard::restore, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

bool FixedSizeGuard::strayed() const
{
    return (m_window.windowState() & kLargerStates) || m_window.size() != m_size;
}

void FixedSizeGuard::restore()
{
    m_restoring = false;
    if (m_window.windowState() & kLargerStates) {
        // Through the platform window: the widget's own setWindowState would
        // also set the old size at once, while the compositor still holds the
        // window maximised, which on Wayland is a protocol error. The size
        // comes back with the compositor's answer.
        if (QWindow* handle = m_window.windowHandle())
            handle->setWindowStates(m_window.windowState() & ~kLargerStates);
    } else if (m_window.size() != m_size)
        m_window.resize(m_size);
}
