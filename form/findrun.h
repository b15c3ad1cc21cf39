// One press of Trouver, run on a thread of its own so that the window goes on
// painting: started, watched, stopped, and its outcome handed back.
#pragma once

#include "findaction.h"
#include "messages.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace zolk::form {

class FindRun
{
public:
    // How long a run goes on before its progress window shows.
    static constexpr std::chrono::milliseconds kProgressDelay { 500 };

    // Starts the find action on `textA` and `textB` (UTF-8). `done` is called
    // once, on the run's own thread, when the action has ended in any way;
    // it must only post a notice to the interface thread, which then calls
    // finish(). It must not throw.
    FindRun(std::string textA, std::string textB, std::function<void()> done);
    // Stops the action and waits for it, which is prompt: it looks at its
    // stop request every few hundred thousand passes.
    ~FindRun();
    FindRun(const FindRun&) = delete;
    FindRun& operator=(const FindRun&) = delete;

    void stop() noexcept;

    // What the press leaves on the window; waits for the run's thread to end
    // first, so call it once `done` has been called.
    [[nodiscard]] PressOutcome finish();

    // How much of the run is done, from 0 to 1, or nothing while its length
    // is not yet known (the bar then just shows that work goes on).
    [[nodiscard]] std::optional<double> fractionDone() const noexcept;

private:
    // The texts as given, for the messages that quote them.
    std::string m_textA;
    std::string m_textB;
    FindProgress m_progress;
    FindOutcome m_outcome;
    std::jthread m_thread;
};

// A fraction as the French write a percentage, with a no-break space before
// the sign.
//
// Examples of percentText:
//   0      -> "0 %"
//   0.25   -> "25 %"
//   0.999  -> "99 %"
//   1      -> "100 %"
[[nodiscard]] std::string percentText(double fraction);

} // namespace zolk::form
