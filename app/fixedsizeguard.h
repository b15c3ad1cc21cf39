#pragma once

#include <QObject>

class QWidget;

// Keeps every window of fixed size as it was made: never maximised, never
// full screen, never larger, whoever asks. Installed on the application, it
// watches every window: Form1 and the failure message are of fixed size.
//
// On X11 the window manager reads the fixed size from the window's hints and
// offers no maximise. Natively on Wayland Qt 6.4 draws the title bars itself
// and always puts a maximise button in them, and the compositor may maximise
// a window of its own accord (weston: Super+Shift+M). A maximised window must
// take the size the compositor gives: Qt keeps a fixed-size window at its
// size, which weston takes as a protocol error, ending the connection and
// the program with it. So on Wayland such a window lets Qt take any size the
// compositor gives, and the guard hands every larger state and size straight
// back: the window ends as it was.
class FixedSizeGuard : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void letCompositorSize(QWidget* window);
    void restoreLater(QWidget* window);
};
