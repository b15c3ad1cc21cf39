#pragma once

#include "layout.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QProgressDialog;
class QPushButton;

namespace zolk::form {
class FindRun;
struct Message;
} // namespace zolk::form

// The program's one window: the numbers in `a` and `b`, the button `Trouver`,
// and their greatest common divisor in `r`. It draws and forwards events; the
// layout, the messages and the run of a press are the form library's.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // Whether a press of Trouver is still being worked on.
    bool isFinding() const { return m_run != nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void placeControls();
    void startFind();
    void showProgress();
    void updateProgress();
    void cancelFind();
    void finishFind();
    void endFind();
    void placeProgressDialog();
    void showResult(const QString& text);
    void showFailure(const zolk::form::Message& message);
    bool filterWhileFinding(QEvent* event);

    // In the order the window creates and holds them, as the layout lists them.
    std::array<QWidget*, zolk::form::ControlCount> m_controls {};
    QLineEdit* m_r = nullptr;
    QPushButton* m_trouver = nullptr;
    QLineEdit* m_b = nullptr;
    QLineEdit* m_a = nullptr;
    QLabel* m_label1 = nullptr;

    // The text of a as read at the press: a result may be that text, exactly.
    QString m_textA;
    std::unique_ptr<zolk::form::FindRun> m_run;
    QPointer<QProgressDialog> m_progressDialog;
    QProgressBar* m_progressBar = nullptr; // the dialog's, alive while it is
    QTimer m_progressDelay;
    QTimer m_progressTimer;
};
