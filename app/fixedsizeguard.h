#pragma once

#include <QObject>
#include <QSize>

class QWidget;

// Keeps a window of fixed size as it was made: never maximised, never full
// screen, never larger, whoever asks.
//
// On X11 the window manager reads the fixed size from the window's hints and
// offers no maximise. Natively on Wayland Qt 6.4 draws the title bar itself
// and always puts a maximise button in it, and the compositor may maximise a
// window of its own accord (weston: Super+Shift+M). A maximised window must
// take the size the compositor gives: Qt keeps a fixed-size window at its
// size, the compositor (weston) takes that as a protocol error and ends the
// connection, and the program with it. So on Wayland the window lets Qt take
// any size the compositor gives, and the guard hands every such state and
// size straight back: the window ends as it was.
class FixedSizeGuard : public QObject
{
    Q_OBJECT

public:
    // Watches window, whose size at this point is the one it keeps.
    explicit FixedSizeGuard(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool strayed() const;
    void restore();

    QWidget& m_window;
    QSize m_size;
    bool m_restoring = false;
};
