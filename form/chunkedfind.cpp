/*
 * Runs the find action in bounded chunks on the object's own working values, which view the two
 * texts stored just before them. Each run() adds its chunk's passes to the run's total and updates
 * an estimate of the passes still to go, which fractionDone() reads. nextChunk() sizes the
 * following chunk from the time the last one took.
 */
#include "chunkedfind.h"

#include <algorithm>
#include <utility>

namespace zolk::form {

ChunkedFind::ChunkedFind(std::string textA, std::string textB)
    : m_textA(std::move(textA))
    , m_textB(std::move(textB))
    , m_values { DynamicValue(m_textA), DynamicValue(m_textB) }
{ }

std::optional<FindOutcome> ChunkedFind::run(std::uint64_t passes)
{
    FindProgress progress;
    // std::max turns a request for zero passes into one pass, so each call advances the action.
    FindOutcome outcome = continueFindAction(m_values, {}, &progress, std::max<std::uint64_t>(passes, 1));
    m_passes += outcome.passes;
    // With an estimate, remaining is that estimate less this chunk's passes, clamped at zero: 5000
    // expected after a chunk of 1000 leaves 4000. Without one, the last known remaining shrinks by
    // the same amount; if none was ever known, it stays unknown.
    const std::uint64_t expected = progress.estimatedTotal.load(std::memory_order_relaxed);
    if (expected > 0)
        m_remaining = expected - std::min(expected, outcome.passes);
    else if (m_remaining)
        m_remaining = *m_remaining - std::min(*m_remaining, outcome.passes);
    // No stop is ever asked for: a run that stops has spent its chunk.
    if (outcome.status == FindStatus::Stopped)
        return std::nullopt;
    // The outcome reports the passes of the whole run, not of its last chunk.
    outcome.passes = m_passes;
    return outcome;
}

std::optional<double> ChunkedFind::fractionDone() const noexcept
{
    if (!m_remaining)
        return std::nullopt;
    // 3000 passes made and 1000 remaining give 0.75; both zero give 0.
    const double whole = static_cast<double>(m_passes) + static_cast<double>(*m_remaining);
    return whole > 0 ? static_cast<double>(m_passes) / whole : 0.0;
}

std::uint64_t nextChunk(std::uint64_t passes, double milliseconds) noexcept
{
    // 1000 passes in 100 ms scale to 500, in 10 ms to 5000, capped at 2000; zero or negative time
    // doubles the count; the result is at least 1.
    const double largest = 2 * static_cast<double>(passes);
    const double scaled = milliseconds > 0 ? static_cast<double>(passes) * kChunkMilliseconds / milliseconds : largest;
    return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::min(scaled, largest)));
}

} // namespace zolk::form
