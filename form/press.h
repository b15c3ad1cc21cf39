// A press of Trouver from start to end, the same in every front-end: the run
// on its own thread, when the progress window shows and what it says, what a
// cancel, a close and the end of the run do, what r gets, which message shows
// and where the focus goes afterwards. The window draws what it is told
// through PressView, and forwards its events to Press.
//
// A view may call Press back from inside any PressView call but
// postRunDone(), which comes on the run's thread: a modal message box, for
// one, ends inside showMessage() with messageClosed(). Press has finished
// changing its own state before each call it makes into the view, and looks
// at it again after the call returns, so a nested call sees a consistent
// press and leaves one.
#pragma once

#include "findrun.h"
#include "keys.h"
#include "layout.h"
#include "outcome.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zolk::form {

// What the progress window shows.
struct ProgressState {
    // The bar's position out of kProgressSteps, or nothing while the length
    // of the run is unknown: the bar then only shows that work goes on.
    std::optional<int> steps;
    std::string percent; // "25 %", or empty with no position
};

inline constexpr int kProgressSteps = 1000;

// The progress window is not modal, in every view: the window must stay
// closable during a run (a modal dialog holds back its close button), and the
// press already holds back all the window's other input but Esc while it runs.
inline constexpr bool kProgressWindowModal = false;

// What a window does for its press. Every call comes on the interface thread
// but postRunDone().
class PressView
{
public:
    virtual ~PressView() = default;

    // Called on the run's thread once the run has ended: must only post a
    // call of Press::runDone() to the interface thread, and not throw.
    virtual void postRunDone() = 0;
    // Press::tick() is to be called once, after `delay`; a new request
    // replaces the one before.
    virtual void scheduleTick(std::chrono::milliseconds delay) = 0;
    virtual void cancelTick() = 0;
    // While busy the window shows a busy cursor, and its input goes as
    // Press::filterInput() says: none but Esc, which cancels, and a close.
    virtual void setBusy(bool busy) = 0;
    // Trouver is pressed from the keyboard, as a click presses it, with the
    // feedback a click gives; the click then calls Press::start().
    virtual void pressTrouver() = 0;
    // A press has started: the view keeps its own copy of a's text as the
    // field holds it now, which a result may show exactly
    // (NewResult::isTextOfA).
    virtual void keepTextOfA() = 0;
    // The progress window, with text::kProgressTitle, text::kProgressLine, a
    // bar named text::kProgressBarName and a button text::kCancelCaption that
    // forwards to Press::cancel(); Esc and its close button call
    // Press::progressClosed(). Placed with progressWindowPlace(), modal as
    // kProgressWindowModal says. It goes with hideProgress().
    virtual void showProgress() = 0;
    virtual void setProgress(const ProgressState& state) = 0;
    virtual void hideProgress() = 0;
    // r shows the start of the result, with the tip resultToolTip() gives;
    // a screen reader is told `announcement`.
    virtual void showResult(const NewResult& result) = 0;
    // r's tip goes: the user has made r's text their own.
    virtual void clearResultTip() = 0;
    // Shown with `title`, and `headline` over `detail` or `whole`, each
    // given to assistive technology as its `spoken` text, no wider than
    // messageMaxWidth() of the work area. However the message closes, the
    // window calls Press::messageClosed() as it does.
    virtual void showMessage(const Message& message) = 0;
    // The message closes as its OK closes it.
    virtual void closeMessage() = 0;
    // The focus in the field, its whole text selected, ready to be typed over.
    virtual void focusField(ControlIndex field) = 0;

protected:
    PressView() = default;
    PressView(const PressView&) = default;
    PressView& operator=(const PressView&) = default;
};

class Press
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // How long a run goes on before its progress window may show.
    static constexpr std::chrono::milliseconds kProgressDelay { 500 };
    // How often the progress window follows the run.
    static constexpr std::chrono::milliseconds kProgressTick { 100 };
    // A run that its estimate says will end within this is left to end
    // without a progress window, which would only flash by...
    static constexpr std::chrono::milliseconds kNoFlashMargin { 300 };
    // ...for this long at the most past the delay, in case the estimate is wrong.
    static constexpr std::chrono::milliseconds kLongestHold { 500 };

    explicit Press(PressView& view, StartRun startRun = FindRun::start, Clock clock = std::chrono::steady_clock::now);
    // Stops a run and waits for it.
    ~Press();
    Press(const Press&) = delete;
    Press& operator=(const Press&) = delete;

    [[nodiscard]] PressState state() const noexcept;
    [[nodiscard]] bool isRunning() const noexcept { return m_run != nullptr; }

    // The window shows: the first time, the focus goes into a, its text
    // selected, so that typing replaces the start text; later shows (after a
    // minimise, say) leave the focus where it was.
    void windowShown();

    // Trouver was pressed, with these texts in a and b (UTF-8). Whether a
    // press started: nothing happens while one is running or its message is
    // open.
    bool start(std::string textA, std::string textB);
    // The user's input to the window, before it goes its native way: does
    // what keyAction() answers, and says whether the input goes no further
    // (the view then drops it and stops its native default).
    bool filterInput(const UserInput& input);
    // Annuler, or Esc on the window: the run stops and the window stays as
    // it was.
    void cancel() noexcept;
    // The user closed the progress window (Esc in it, its close button): the
    // run it was shown for stops. A window the press hid itself, whose close
    // a view may report late, stops nothing: its run is over, and the next
    // one shows a window of its own.
    void progressClosed() noexcept;
    // The user edited r.
    void resultEdited();
    // The window is closing: the run stops, and is waited for.
    void close();

    // The events the view was asked for. A message closed twice, or with
    // none open, does nothing.
    void tick();
    void runDone();
    void messageClosed();

private:
    void end();
    [[nodiscard]] bool endsSoon(std::chrono::steady_clock::duration elapsed) const;
    [[nodiscard]] ProgressState progressState() const;

    PressView& m_view;
    StartRun m_startRun;
    Clock m_clock;
    // The texts of the press, for the messages that quote them.
    std::string m_textA;
    std::string m_textB;
    std::unique_ptr<PressRun> m_run;
    std::chrono::steady_clock::time_point m_startedAt;
    bool m_progressShown = false;
    bool m_windowShown = false;
    // The field at fault of the message being shown, while one is.
    std::optional<ControlIndex> m_openMessage;
};

} // namespace zolk::form
