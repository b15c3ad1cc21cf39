#include "findrun.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zolk::form {

FindRun::FindRun(std::string textA, std::string textB, std::function<void()> done)
    : m_textA(std::move(textA))
    , m_textB(std::move(textB))
    , m_thread([this, done = std::move(done)](std::stop_token stop) {
        m_outcome = runFindAction(m_textA, m_textB, std::move(stop), &m_progress);
        done();
    })
{ }

FindRun::~FindRun()
{
    stop();
}

void FindRun::stop() noexcept
{
    m_thread.request_stop();
}

PressOutcome FindRun::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    return pressOutcome(m_outcome, m_textA, m_textB);
}

std::optional<double> FindRun::fractionDone() const noexcept
{
    const std::uint64_t total = m_progress.estimatedTotal.load(std::memory_order_relaxed);
    if (total == 0)
        return std::nullopt;
    const std::uint64_t done = std::min(m_progress.passes.load(std::memory_order_relaxed), total);
    return static_cast<double>(done) / static_cast<double>(total);
}

std::string percentText(double fraction)
{
    // Rounded down: a run shows 100 % only once it is done.
    const auto percent = static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100));
    return std::to_string(percent) + "\u00a0%";
}

} // namespace zolk::form
