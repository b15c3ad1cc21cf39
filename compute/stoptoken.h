// A request to stop a run, made on one thread and looked at on another.
//
// This is what std::stop_source and std::stop_token give, less the callbacks
// we have no use for. The standard library of the WebAssembly toolchain we
// build with (libc++ 13) has neither, so every build uses these.
#pragma once

#include <atomic>
#include <memory>
#include <utility>

namespace zolk {

// Says whether a stop has been asked for. A default one never stops. It shares
// the request with its source, so either may outlive the other.
class StopToken
{
public:
    StopToken() noexcept = default;

    [[nodiscard]] bool stopRequested() const noexcept { return m_requested && m_requested->load(); }

private:
    friend class StopSource;
    explicit StopToken(std::shared_ptr<const std::atomic<bool>> requested) noexcept
        : m_requested(std::move(requested))
    { }

    std::shared_ptr<const std::atomic<bool>> m_requested;
};

// Asks for a stop, once and for good, on behalf of all its tokens.
class StopSource
{
public:
    void requestStop() noexcept { m_requested->store(true); }
    [[nodiscard]] bool stopRequested() const noexcept { return m_requested->load(); }
    [[nodiscard]] StopToken token() const noexcept { return StopToken(m_requested); }

private:
    std::shared_ptr<std::atomic<bool>> m_requested = std::make_shared<std::atomic<bool>>(false);
};

} // namespace zolk
