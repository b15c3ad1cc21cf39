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
    m_view.focusField(ControlA);
}

void Press::start()
{
    if (m_run)
        return;
    m_textA = m_view.fieldText(ControlA);
    m_textB = m_view.fieldText(ControlB);
    m_startedAt = m_clock();
    m_progressShown = false;
    m_run = m_startRun(m_textA, m_textB, [this] { m_view.postRunDone(); });
    m_view.setBusy(true);
    m_view.scheduleTick(kProgressDelay);
}

void Press::cancel() noexcept
{
    if (m_run)
        m_run->stop();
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
        m_view.showProgress();
        m_progressShown = true;
    }
    m_view.setProgress(progressState());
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
    return { static_cast<int>(std::floor(*fraction * kProgressSteps)), percentText(*fraction) };
}

void Press::runDone()
{
    if (!m_run)
        return;
    const FindOutcome found = m_run->finish();
    end();
    PressOutcome outcome = pressOutcome(found, m_textA, m_textB);
    switch (outcome.kind) {
    case PressOutcome::Kind::NewResult:
        m_view.showResult(outcome.result);
        break;
    case PressOutcome::Kind::Failure:
        m_fieldAtFault = outcome.message.field;
        m_view.showMessage(outcome.message);
        break;
    case PressOutcome::Kind::Nothing:
        break;
    }
}

void Press::messageClosed()
{
    m_view.focusField(m_fieldAtFault);
}

void Press::end()
{
    m_view.cancelTick();
    if (m_progressShown)
        m_view.hideProgress();
    m_progressShown = false;
    m_run.reset();
    m_view.setBusy(false);
}

} // namespace zolk::form
