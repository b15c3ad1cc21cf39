#include "press.h"

#include <cmath>
#include <utility>

namespace zolk::form {

Press::Press(PressView& view, StartRun startRun, Clock clock)
    : m_view(view)
    , m_startRun(std::move(startRun))
    , m_clock(std::move(clock))
{ }

Press::~Press()
{
    // The run's thread calls back into the view: it must end while both live.
    m_run.reset();
}

void Press::windowShown()
{
    if (!std::exchange(m_windowShown, true))
        m_view.focusField(ControlA);
}

PressState Press::state() const noexcept
{
    if (m_run)
        return PressState::Running;
    return m_openMessage ? PressState::MessageOpen : PressState::Idle;
}

bool Press::start(std::string textA, std::string textB)
{
    if (state() != PressState::Idle)
        return false;
    m_view.keepTextOfA();
    m_textA = std::move(textA);
    m_textB = std::move(textB);
    m_startedAt = m_clock();
    m_progressShown = false;
    m_run = m_startRun(m_textA, m_textB, [this] { m_view.postRunDone(); });
    m_view.setBusy(true);
    if (m_run) // not ended from inside setBusy()
        m_view.scheduleTick(kProgressDelay);
    return true;
}

bool Press::filterInput(const UserInput& input)
{
    switch (keyAction(input, state())) {
    case InputAction::Pass:
        return false;
    case InputAction::PressTrouver:
        m_view.pressTrouver();
        break;
    case InputAction::Cancel:
        cancel();
        break;
    case InputAction::CloseMessage:
        m_view.closeMessage();
        break;
    case InputAction::Swallow:
        break;
    }
    return true;
}

void Press::cancel() noexcept
{
    if (m_run)
        m_run->stop();
}

void Press::progressClosed() noexcept
{
    if (m_progressShown)
        cancel();
}

void Press::resultEdited()
{
    m_view.clearResultTip();
}

void Press::close()
{
    if (!m_run)
        return;
    m_run->stop();
    static_cast<void>(m_run->finish());
    end();
}

void Press::tick()
{
    if (!m_run)
        return;
    if (!m_progressShown) {
        const auto elapsed = m_clock() - m_startedAt;
        if (elapsed < kProgressDelay) { // a coarse timer may fire early
            m_view.scheduleTick(std::chrono::ceil<std::chrono::milliseconds>(kProgressDelay - elapsed));
            return;
        }
        if (endsSoon(elapsed)) {
            m_view.scheduleTick(kProgressTick);
            return;
        }
        m_progressShown = true;
        m_view.showProgress();
        if (!m_run) // ended from inside showProgress()
            return;
    }
    m_view.setProgress(progressState());
    // The view may have ended the run from inside setProgress(), which
    // cppcheck does not see through the virtual call.
    // cppcheck-suppress knownConditionTrueFalse
    if (m_run)
        m_view.scheduleTick(kProgressTick);
}

// Judged by the run's own pace so far: what is left takes as long, a pass,
// as what is done.
bool Press::endsSoon(std::chrono::steady_clock::duration elapsed) const
{
    if (elapsed >= kProgressDelay + kLongestHold)
        return false;
    const std::optional<double> fraction = m_run->fractionDone();
    if (!fraction || *fraction <= 0)
        return false;
    const double secondsLeft = std::chrono::duration<double>(elapsed).count() * (1 - *fraction) / *fraction;
    return secondsLeft < std::chrono::duration<double>(kNoFlashMargin).count();
}

ProgressState Press::progressState() const
{
    const std::optional<double> fraction = m_run->fractionDone();
    if (!fraction)
        return {};
    return { static_cast<int>(std::floor(*fraction * kProgressSteps)), text::percentText(*fraction) };
}

void Press::runDone()
{
    if (!m_run)
        return;
    const FindOutcome found = m_run->finish();
    PressOutcome outcome = m_run->hostFailed() ? runUnavailableOutcome() : pressOutcome(found, m_textA, m_textB);
    end();
    switch (outcome.kind) {
    case PressOutcome::Kind::NewResult:
        m_view.showResult(outcome.result);
        break;
    case PressOutcome::Kind::Failure:
        m_openMessage = outcome.message.field;
        m_view.showMessage(outcome.message);
        break;
    case PressOutcome::Kind::Nothing:
        break;
    }
}

void Press::messageClosed()
{
    if (const std::optional<ControlIndex> field = std::exchange(m_openMessage, std::nullopt))
        m_view.focusField(*field);
}

// The press is over before the view hears of it.
void Press::end()
{
    const bool progressShown = std::exchange(m_progressShown, false);
    m_run.reset();
    m_view.cancelTick();
    if (progressShown)
        m_view.hideProgress();
    m_view.setBusy(false);
}

} // namespace zolk::form
