/*
 * Runs runFindAction on a jthread that writes into m_progress, then posts the outcome back to this
 * object as the finished signal.
 */
#include "findtask.h"

#include <utility>

FindTask::FindTask(std::string textA, std::string textB, QObject* parent)
    : QObject(parent)
{
    // The texts move into the lambda, so the thread owns its own strings.
    m_thread = std::jthread([this, a = std::move(textA), b = std::move(textB)](std::stop_token stop) {
        zolk::FindOutcome outcome = zolk::runFindAction(a, b, std::move(stop), &m_progress);
        // Queued to this object: dropped unread if the task is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, outcome = std::move(outcome)] { emit finished(outcome); }, Qt::QueuedConnection);
    });
}

FindTask::~FindTask()
{
    stop();
    // Waits for the thread to end before the object is torn down.
    m_thread.join();
}

void FindTask::stop()
{
    m_thread.request_stop();
}
