// The find action taken in chunks of passes: the run of a press for a host
// without threads to stop a run by, as a browser's worker is. Such a host
// hands the progress on between chunks, and ends the run from outside when
// the press is cancelled. FindRun is the run for hosts with threads.
#pragma once

#include "findaction.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zolk::form {

class ChunkedFind
{
public:
    // The texts are the run's own: its working values view them.
    ChunkedFind(std::string textA, std::string textB);
    ChunkedFind(const ChunkedFind&) = delete;
    ChunkedFind& operator=(const ChunkedFind&) = delete;

    // Up to `passes` more passes (at least one). The outcome, with the passes
    // of the whole run, once the action has ended; nothing while it goes on.
    [[nodiscard]] std::optional<FindOutcome> run(std::uint64_t passes);

    // How much of the run is done, from 0 to 1, or nothing while its length
    // is not yet known: the passes made, against those made and those the
    // last chunk expected to remain.
    [[nodiscard]] std::optional<double> fractionDone() const noexcept;

private:
    std::string m_textA;
    std::string m_textB;
    FindValues m_values;
    std::uint64_t m_passes = 0;
    std::optional<std::uint64_t> m_remaining;
};

// How long a chunk should take: long enough that starting one costs
// nothing, short enough that the progress shown keeps up with the run.
inline constexpr double kChunkMilliseconds = 50;

// The passes of the next chunk, from those of the last one and the time they
// took: scaled toward kChunkMilliseconds, but never more than doubled, so that
// a run that turns slow (on to decimals) cannot make one chunk last long.
//
// In the examples, the last chunk's passes come first, then its milliseconds.
//
// Examples of nextChunk:
//   1000 50         -> 1000
//   1000 100        -> 500
//   1000 0          -> 2000
//   1000 10         -> 2000
//   1 1000          -> 1
[[nodiscard]] std::uint64_t nextChunk(std::uint64_t passes, double milliseconds) noexcept;

} // namespace zolk::form
