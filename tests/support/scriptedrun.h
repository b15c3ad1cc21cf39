// A press's run that a test paces: it ends when the test says, with the
// outcome the real action gives, and reports the fraction the test sets.
#pragma once

#include "findrun.h"

#include <functional>
#include <optional>
#include <string>

namespace zolk::testsupport {

// What the test does to the run.
struct RunScript {
    std::optional<double> fraction;
    std::function<void()> done; // the press's notice: call it to end the run
    bool stopped = false;
    bool hostFailed = false; // the run's host could not run it
};

class ScriptedRun final : public form::PressRun
{
public:
    // A budget keeps a long pair from taking long: it only ever ends stopped.
    ScriptedRun(RunScript& script, const std::string& textA, const std::string& textB)
        : m_script(script)
        , m_outcome(runFindAction(textA, textB, {}, nullptr, 100'000))
    { }

    void stop() noexcept override
    {
        m_script.stopped = true;
        m_script.done(); // as a real run does once it has stopped
    }
    FindOutcome finish() override
    {
        return m_script.stopped ? FindOutcome { FindStatus::Stopped, {}, 0, ValueOrigin::None } : m_outcome;
    }
    std::optional<double> fractionDone() const noexcept override { return m_script.fraction; }
    bool hostFailed() const noexcept override { return m_script.hostFailed; }

    // The StartRun of a test: each press starts a fresh script.
    static form::StartRun starter(RunScript& script)
    {
        return [&script](const std::string& textA, const std::string& textB, std::function<void()> done) {
            script = {};
            script.done = std::move(done);
            return std::make_unique<ScriptedRun>(script, textA, textB);
        };
    }

private:
    RunScript& m_script;
    FindOutcome m_outcome;
};

} // namespace zolk::testsupport
