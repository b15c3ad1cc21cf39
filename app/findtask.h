#pragma once

#include "findaction.h"

#include <QObject>

#include <string>
#include <thread>

// Runs the find action on a thread of its own, so that the window goes on
// painting, and hands the outcome back on the interface thread.
class FindTask : public QObject
{
    Q_OBJECT

public:
    FindTask(std::string textA, std::string textB, QObject* parent = nullptr);
    // Stops the action and waits for it, which is prompt: it looks at its stop
    // request every few hundred thousand passes.
    ~FindTask() override;

    void stop();
    const zolk::FindProgress& progress() const { return m_progress; }

signals:
    void finished(const zolk::FindOutcome& outcome);

private:
    zolk::FindProgress m_progress;
    std::jthread m_thread;
};
