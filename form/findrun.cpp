/*
 * Runs the find action on its own thread, started last in the constructor once the texts,
 * progress, outcome and stop source exist. The thread writes the outcome, then calls done.
 * finish() joins before reading the outcome, and the destructor asks for a stop and joins, so the
 * thread never outlives the members it uses.
 */
#include "findrun.h"

#include <algorithm>
#include <utility>

namespace zolk::form {

FindRun::FindRun(std::string textA, std::string textB, std::function<void()> done)
    : m_textA(std::move(textA))
    , m_textB(std::move(textB))
    , m_thread([this, done = std::move(done)] {
        // The token shares m_stop's request, so stop() reaches the running action.
        m_outcome = runFindAction(m_textA, m_textB, m_stop.token(), &m_progress);
        done();
    })
{ }

FindRun::~FindRun()
{
    stop();
    if (m_thread.joinable())
        m_thread.join();
}

void FindRun::stop() noexcept
{
    m_stop.requestStop();
}

FindOutcome FindRun::finish()
{
    // The joinable check makes a second finish(), or destruction after finish(), skip the join.
    if (m_thread.joinable())
        m_thread.join();
    return m_outcome;
}

std::optional<double> FindRun::fractionDone() const noexcept
{
    const std::uint64_t total = m_progress.estimatedTotal.load(std::memory_order_relaxed);
    if (total == 0)
        return std::nullopt;
    // A total of 0 means not yet known; passes beyond the estimate are clamped, so 1200 of 1000
    // gives 1.
    const std::uint64_t done = std::min(m_progress.passes.load(std::memory_order_relaxed), total);
    return static_cast<double>(done) / static_cast<double>(total);
}

std::unique_ptr<PressRun> FindRun::start(std::string textA, std::string textB, std::function<void()> done)
{
    return std::make_unique<FindRun>(std::move(textA), std::move(textB), std::move(done));
}

} // namespace zolk::form
