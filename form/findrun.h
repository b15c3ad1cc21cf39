// One press of Trouver, run on a thread of its own so that the window goes on
// painting: started, watched, stopped, and its outcome handed back.
#pragma once

#include "findaction.h"
#include "stoptoken.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace zolk::form {

// What a press needs of its run; tests stand in for it to set the pace.
class PressRun
{
public:
    virtual ~PressRun() = default;

    virtual void stop() noexcept = 0;

    // How the run ended; waits for it first, so call it once the run has
    // said it is done.
    [[nodiscard]] virtual FindOutcome finish() = 0;

    // How much of the run is done, from 0 to 1, or nothing while its length
    // is not yet known.
    [[nodiscard]] virtual std::optional<double> fractionDone() const noexcept = 0;

    // Whether the run ended because its host could not run the action at
    // all, as a page's worker that did not load: finish() then tells nothing.
    [[nodiscard]] virtual bool hostFailed() const noexcept { return false; }

protected:
    PressRun() = default;
    PressRun(const PressRun&) = default;
    PressRun& operator=(const PressRun&) = default;
};

// Starts a run of the find action on two texts (UTF-8). `done` is called
// once, on a thread of the run's, when the action has ended in any way.
using StartRun
    = std::function<std::unique_ptr<PressRun>(std::string textA, std::string textB, std::function<void()> done)>;

class FindRun final : public PressRun
{
public:
    // Starts the find action on `textA` and `textB`. `done` must only post a
    // notice to the interface thread, which then calls finish(). It must not
    // throw.
    FindRun(std::string textA, std::string textB, std::function<void()> done);
    // Stops the action and waits for it, which is prompt: it looks at its
    // stop request every few hundred thousand passes.
    ~FindRun() override;
    FindRun(const FindRun&) = delete;
    FindRun& operator=(const FindRun&) = delete;

    void stop() noexcept override;
    [[nodiscard]] FindOutcome finish() override;
    [[nodiscard]] std::optional<double> fractionDone() const noexcept override;

    // The StartRun of the real program.
    [[nodiscard]] static std::unique_ptr<PressRun> start(std::string textA, std::string textB,
                                                         std::function<void()> done);

private:
    // The texts the action reads while it runs.
    std::string m_textA;
    std::string m_textB;
    FindProgress m_progress;
    FindOutcome m_outcome;
    StopSource m_stop;
    // Started last, once all the above exist.
    std::thread m_thread;
};

} // namespace zolk::form
