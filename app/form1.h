#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <string>

class FindTask;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;

namespace zolk {
struct FindOutcome;
}

// The program's one window: the numbers in `a` and `b`, the button `Trouver`,
// and their greatest common divisor in `r`.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // Whether a press of Trouver is still being worked on.
    bool isFinding() const { return m_task != nullptr; }

    // How long a run goes on before its progress dialog shows.
    static constexpr int kProgressDelayMs = 500;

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
    void finishFind(const zolk::FindOutcome& outcome);
    void endFind();
    void showFailure(const zolk::FindOutcome& outcome);

    // Created in this order, which is the order the window holds them in.
    QLineEdit* m_r = nullptr;
    QPushButton* m_trouver = nullptr;
    QLineEdit* m_b = nullptr;
    QLineEdit* m_a = nullptr;
    QLabel* m_label1 = nullptr;

    std::int32_t m_commonControls = 0; // kept, never used
    // The texts of a and b as read at the press.
    QString m_textA;
    QString m_textB;
    FindTask* m_task = nullptr;
    QPointer<QProgressDialog> m_progressDialog;
    QTimer m_progressTimer;
};
