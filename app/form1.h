#pragma once

#include "keys.h"
#include "layout.h"
#include "press.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>

class Announcer;
class FailureMessage;
class QLineEdit;
class QProgressBar;
class QProgressDialog;
class QPushButton;

// The program's one window: the numbers in `a` and `b`, the button `Trouver`,
// and their greatest common divisor in `r`. It draws what the press tells it
// and forwards its events to the press; the layout, the texts and the rules
// are the form library's.
class Form1 : public QWidget, private zolk::form::PressView
{
    Q_OBJECT

public:
    // `startRun` starts the run of a press and `clock` tells the time the
    // press goes by; tests give their own.
    explicit Form1(QWidget* parent = nullptr, zolk::form::StartRun startRun = zolk::form::FindRun::start,
                   zolk::form::Press::Clock clock = std::chrono::steady_clock::now);
    ~Form1() override;

    // Whether the run of a press is under way.
    bool isRunning() const { return m_press.isRunning(); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void placeControls();
    void placeOnScreen();
    void placeProgressWindow();
    void startPress();
    // The window's input through the press; true when it goes no further.
    bool filterInput(QObject* watched, QEvent* event);

    // What the press asks of the window.
    void postRunDone() override;
    void scheduleTick(std::chrono::milliseconds delay) override;
    void cancelTick() override;
    void setBusy(bool busy) override;
    void pressTrouver() override;
    void keepTextOfA() override;
    void showProgress() override;
    void setProgress(const zolk::form::ProgressState& state) override;
    void hideProgress() override;
    void showResult(const zolk::form::NewResult& result) override;
    void clearResultTip() override;
    void showMessage(const zolk::form::Message& message) override;
    void closeMessage() override;
    void focusField(zolk::form::ControlIndex field) override;

    // In the order the window creates and holds them, as the layout lists them.
    std::array<QWidget*, zolk::form::ControlCount> m_controls {};
    QLineEdit* m_r = nullptr;
    QPushButton* m_trouver = nullptr;
    QLineEdit* m_b = nullptr;
    QLineEdit* m_a = nullptr;
    Announcer* m_announcer = nullptr;

    // The text of a as read at the press: a result may be that text, exactly.
    QString m_textOfA;
    QPointer<QProgressDialog> m_progressWindow;
    QPointer<FailureMessage> m_message; // while one is open
    QProgressBar* m_progressBar = nullptr; // the progress window's, alive while it is
    QTimer m_pressTimer;
    // Last, so that it goes first: a run still going calls back into the window.
    zolk::form::Press m_press;
};
