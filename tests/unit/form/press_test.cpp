/*
 * Drives a Press through scripted steps and checks, as one joined string, each request it makes of
 * its window. RecordingView logs each view call as a short entry, ScriptedRun supplies the run,
 * and play() turns a row's space-separated steps into calls on the Press. play() also moves a fake
 * clock, so timing rules such as the 500 ms wait before progress shows are checked without
 * waiting. Reentry plays steps from inside a view call, to check the Press stays consistent when
 * the window calls back into it. The last tests check filterInput against each press state and
 * what start() returns.
 */
#include "press.h"
#include "scriptedrun.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace zolk;
using namespace zolk::form;
using namespace std::chrono_literals;

namespace {

// Looks the field up with at(), so an index outside kControls throws instead of reading past the
// table; the name is what the focus entries print, such as "focus a" or "focus b".
std::string fieldName(ControlIndex field)
{
    return std::string(kControls.at(field).name);
}

// Writes down what the press asks of the window, one entry a call, and calls
// `onEntry` with each entry before the call returns.
class RecordingView final : public PressView
{
public:
    // Entries in call order. Tests compare them joined with " | ", and the filterInput test clears
    // the log after reaching its state, so only the input's own requests are checked.
    std::vector<std::string> log;
    // Runs after the entry is logged, so steps played from it see a log that already holds the
    // call that set them off.
    std::function<void(const std::string& entry)> onEntry;

    void postRunDone() override { write("posted"); }
    void scheduleTick(std::chrono::milliseconds delay) override { write("tick in " + std::to_string(delay.count())); }
    void cancelTick() override { write("no tick"); }
    void setBusy(bool busy) override { write(busy ? "busy" : "idle"); }
    // The filterInput rows expect this entry for Enter on Trouver and for Alt+T in a, and only
    // while idle.
    void pressTrouver() override { write("Trouver pressed"); }
    // Each press that starts in the rows logs this first, before busy.
    void keepTextOfA() override { write("a kept"); }
    void showProgress() override { write("progress shown"); }
    void setProgress(const ProgressState& state) override
    {
        // A known step count prints the count and the percent text, as "progress 100 10 %" for
        // fraction 0.1. No count prints "progress unknown", which the rows expect for the 0.001
        // and 99999999 press and for runs whose fraction was never set.
        write(state.steps ? "progress " + std::to_string(*state.steps) + " " + state.percent : "progress unknown");
    }
    void hideProgress() override { write("progress hidden"); }
    void showResult(const NewResult& result) override
    {
        // The suffix marks a result that is a's own text: 4 and 12 give "r=4 (a's own)", while 12
        // and 18 give plain "r=6".
        write("r=" + result.text + (result.isTextOfA ? " (a's own)" : ""));
    }
    void clearResultTip() override { write("tip cleared"); }
    void showMessage(const Message& message) override { write("message " + message.headline.shown); }
    // The filterInput rows expect this when Esc, or Enter on Trouver, comes while the message is
    // open.
    void closeMessage() override { write("message closing"); }
    void focusField(ControlIndex field) override { write("focus " + fieldName(field)); }

private:
    // Logs before calling onEntry, so the log order matches the call order even when the callback
    // makes the press call the view again.
    void write(const std::string& entry)
    {
        log.push_back(entry);
        if (onEntry)
            onEntry(entry);
    }
};

// One scenario: the texts of a and b, the steps to play, and the log the window should end with.
struct PressRow {
    const char* name = "";
    const char* a = "";
    const char* b = "";
    // Space-separated steps: press, done (the run ends and its notice
    // arrives), tick, at=MS (the clock, from the first press), fraction=F,
    // cancel (the run stops and posts its notice), delivered (the notice
    // arrives), close, dismiss (the message), shown (the window's first show),
    // closed-progress (the user closes the progress window), edited (the user
    // edits r), host-failed (the run's host could not run it).
    const char* steps = "";
    // What the window was asked, entries joined by " | ".
    const char* expected = "";
};

// Puts " | " only between entries, so an empty log gives "" and one entry gives itself, as the
// "close when idle" and "start" rows expect.
std::string join(const std::vector<std::string>& entries)
{
    std::string joined;
    for (const std::string& entry : entries)
        joined += (joined.empty() ? "" : " | ") + entry;
    return joined;
}

// Plays the row's steps; the first time the window is asked `reentry.when`,
// it plays `reentry.then` from inside that call.
struct Reentry {
    // `when` must match a log entry exactly. `then` uses the same step words as PressRow::steps.
    const char* when = "";
    const char* then = "";
};

// Builds a new script, view and press for each call, so rows share no state; returns the joined
// log of everything the press asked.
std::string play(const PressRow& row, const Reentry& reentry = {})
{
    using Clock = std::chrono::steady_clock;
    // The clock starts an hour after the steady clock's zero, and each at=MS step sets `now` to t0
    // plus MS. The press reads time only through the lambda below, so the steps alone decide what
    // time it sees.
    const Clock::time_point t0 = Clock::time_point {} + 1h;
    Clock::time_point now = t0;
    testsupport::RunScript script;
    RecordingView view;
    // The third argument replaces the real clock. It captures `now` by reference, so at= steps
    // move the time between calls.
    Press press(view, testsupport::ScriptedRun::starter(script), [&now] { return now; });
    // Declared before onEntry because the reentry callback calls it; it is only assigned later,
    // which works because the callback captures it by reference.
    std::function<void(const char*)> playSteps;
    // `pending` lives in the lambda and is cleared on the first match, so the reentry plays once:
    // in "a message closed twice" the second dismiss comes from the row's own steps.
    view.onEntry = [&, pending = true](const std::string& entry) mutable {
        if (pending && entry == reentry.when) {
            pending = false;
            playSteps(reentry.then);
        }
    };
    // Reads the text word by word. An unknown word adds a failure naming the row and the rest
    // still play.
    playSteps = [&](const char* text) {
        std::istringstream steps(text);
        for (std::string step; steps >> step;) {
            if (step == "press")
                static_cast<void>(press.start(row.a, row.b));
            else if (step == "done") {
                // "done" ends the run in the script before the press hears of it. "delivered" only
                // passes the notice, for a run that cancel or close has already stopped.
                script.done();
                press.runDone();
            } else if (step == "delivered")
                press.runDone();
            else if (step == "tick")
                press.tick();
            else if (step.starts_with("at="))
                now = t0 + std::chrono::milliseconds(std::stoi(step.substr(3)));
            else if (step.starts_with("fraction="))
                script.fraction = std::stod(step.substr(9));
            else if (step == "cancel")
                press.cancel();
            else if (step == "close")
                press.close();
            else if (step == "dismiss")
                press.messageClosed();
            else if (step == "shown")
                press.windowShown();
            else if (step == "closed-progress")
                press.progressClosed();
            else if (step == "edited")
                press.resultEdited();
            else if (step == "host-failed")
                script.hostFailed = true;
            else
                ADD_FAILURE() << row.name << ": no step " << step;
        }
    };
    // Any reentry runs inside this call, nested within the view call the press was making.
    playSteps(row.steps);
    return join(view.log);
}

// The expected logs share a pattern. A press keeps a's text, turns busy and asks for a tick in 500
// ms. The end posts, cancels the tick, turns idle and then shows r or a message. Dismissing the
// message focuses the field it names, a or b.
TEST(Press, tellsTheWindowWhatToShow)
{
    // Estimates follow the "0.6" row's sum, time left = elapsed / fraction − elapsed. At 500 ms,
    // 0.8 leaves 0.125 s, under the 0.3 s margin, so no progress shows. 0.7, 0.8 and 0.9 at 500,
    // 600 and 700 ms leave about 0.214, 0.15 and 0.078 s. At 490 ms the press asks for a tick in
    // the 10 ms still owed. A second press at 2000 ms shows nothing at 2400 ms and shows progress
    // at 2500 ms, so each press waits its own 500 ms.
    const PressRow rows[] = {
        { "start", "ZOLK 1", "ZOLK 2", "shown", "focus a" },
        { "shown again after a minimise", "ZOLK 1", "ZOLK 2", "shown shown", "focus a" },
        { "quick result", "12", "18", "press done", "a kept | busy | tick in 500 | posted | no tick | idle | r=6" },
        { "a's own text", "4", "12", "press done",
          "a kept | busy | tick in 500 | posted | no tick | idle | r=4 (a's own)" },
        { "a second press while one runs", "12", "18", "press press done",
          "a kept | busy | tick in 500 | posted | no tick | idle | r=6" },
        { "not a number in a", "12abc", "18", "press done dismiss",
          "a kept | busy | tick in 500 | posted | no tick | idle | message Incompatibilité de type | focus a" },
        { "not a number in b", "18", "12abc", "press done dismiss",
          "a kept | busy | tick in 500 | posted | no tick | idle | message Incompatibilité de type | focus b" },
        { "overflow", "5", "1E400", "press done dismiss",
          "a kept | busy | tick in 500 | posted | no tick | idle | message Dépassement de capacité | focus b" },
        { "not positive", "5", "-4", "press done dismiss",
          "a kept | busy | tick in 500 | posted | no tick | idle | message Calcul impossible | focus b" },
        { "too many digits", "2.0000000000000004", "1.0000000000000002", "press done dismiss",
          "a kept | busy | tick in 500 | posted | no tick | idle | message Calcul impossible | focus a" },
        { "too far apart", "1", "1E20", "press done dismiss",
          "a kept | busy | tick in 500 | posted | no tick | idle | message Calcul impossible | focus a" },
        { "a coarse timer fires early", "1", "1000000", "press fraction=0.1 at=490 tick",
          "a kept | busy | tick in 500 | tick in 10" },
        { "a long run shows its progress after the delay", "1", "1000000", "press fraction=0.1 at=500 tick",
          "a kept | busy | tick in 500 | progress shown | progress 100 10\u00a0% | tick in 100" },
        { "the progress follows the run", "1", "1000000",
          "press fraction=0.1 at=500 tick fraction=0.25 at=600 tick fraction=0.999 at=700 tick",
          "a kept | busy | tick in 500 | progress shown | progress 100 10\u00a0% | tick in 100 | progress 250 "
          "25\u00a0% | "
          "tick in 100 | progress 999 99\u00a0% | tick in 100" },
        { "a run of unknown length shows a busy bar", "0.001", "99999999", "press at=500 tick",
          "a kept | busy | tick in 500 | progress shown | progress unknown | tick in 100" },
        { "a run about to end shows no progress", "1", "1000", "press fraction=0.8 at=500 tick done",
          "a kept | busy | tick in 500 | tick in 100 | posted | no tick | idle | r=1 (a's own)" },
        // A run a little past the delay, however long that is on a given
        // machine: told at each tick that it ends soon, it ends unseen.
        { "a run a little past the delay shows no progress", "1", "1000",
          "press fraction=0.7 at=500 tick fraction=0.8 at=600 tick fraction=0.9 at=700 tick at=782 done",
          "a kept | busy | tick in 500 | tick in 100 | tick in 100 | tick in 100 | posted | no tick | idle | r=1 (a's "
          "own)" },
        // 0.5 s done of 0.6: 0.333 s left, past the margin of 0.3 s.
        { "a run due just past the margin shows its progress", "1", "1000000", "press fraction=0.6 at=500 tick",
          "a kept | busy | tick in 500 | progress shown | progress 600 60\u00a0% | tick in 100" },
        { "an estimate that keeps saying soon is trusted only so long", "1", "1000000",
          "press fraction=0.95 at=500 tick at=900 tick at=1000 tick",
          "a kept | busy | tick in 500 | tick in 100 | tick in 100 | progress shown | progress 950 95\u00a0% | tick in "
          "100" },
        { "cancel before the progress shows", "1", "1000000", "press cancel delivered",
          "a kept | busy | tick in 500 | posted | no tick | idle" },
        { "cancel from the progress window", "1", "1000000", "press at=500 tick cancel delivered",
          "a kept | busy | tick in 500 | progress shown | progress unknown | tick in 100 | posted | no tick | progress "
          "hidden "
          "| idle" },
        { "close mid-run", "1", "1000000", "press at=500 tick close",
          "a kept | busy | tick in 500 | progress shown | progress unknown | tick in 100 | posted | no tick | progress "
          "hidden "
          "| idle" },
        { "close when idle", "12", "18", "close", "" },
        { "a second press waits its own delay", "1", "1000000",
          "press at=500 tick cancel delivered at=2000 press at=2400 tick at=2500 tick",
          "a kept | busy | tick in 500 | progress shown | progress unknown | tick in 100 | posted | no tick | progress "
          "hidden "
          "| idle | a kept | busy | tick in 500 | tick in 100 | progress shown | progress unknown | tick in 100" },
        { "a late notice after the end changes nothing", "12", "18", "press done tick",
          "a kept | busy | tick in 500 | posted | no tick | idle | r=6" },
        { "a press while the message is open starts nothing", "12abc", "18", "press done press",
          "a kept | busy | tick in 500 | posted | no tick | idle | message Incompatibilité de type" },
        { "a press once the message has closed", "12abc", "18", "press done dismiss press",
          "a kept | busy | tick in 500 | posted | no tick | idle | message Incompatibilité de type | focus a | "
          "a kept | busy | tick in 500" },
        { "the user closes the progress window", "1", "1000000", "press at=500 tick closed-progress delivered",
          "a kept | busy | tick in 500 | progress shown | progress unknown | tick in 100 | posted | no tick | "
          "progress hidden | idle" },
        { "a close before the progress shows stops nothing", "12", "18", "press closed-progress done",
          "a kept | busy | tick in 500 | posted | no tick | idle | r=6" },
        { "a late close of the window the press hid stops no later run", "1", "1000000",
          "press at=500 tick cancel delivered at=2000 press closed-progress at=2500 tick",
          "a kept | busy | tick in 500 | progress shown | progress unknown | tick in 100 | posted | no tick | "
          "progress hidden | idle | a kept | busy | tick in 500 | progress shown | progress unknown | tick in 100" },
        { "a close of its own window stops the later run", "1", "1000000",
          "press at=500 tick cancel delivered at=2000 press at=2500 tick closed-progress delivered",
          "a kept | busy | tick in 500 | progress shown | progress unknown | tick in 100 | posted | no tick | "
          "progress hidden | idle | a kept | busy | tick in 500 | progress shown | progress unknown | tick in 100 | "
          "posted | no tick | progress hidden | idle" },
        { "r edited", "12", "18", "press done edited",
          "a kept | busy | tick in 500 | posted | no tick | idle | r=6 | tip cleared" },
        { "a run whose host could not run it", "12", "18", "press host-failed done dismiss",
          "a kept | busy | tick in 500 | posted | no tick | idle | message Calcul indisponible | focus a" },
    };
    // The row name goes with each failure, so a log that differs names its row.
    for (const auto& row : rows)
        EXPECT_EQ(play(row), row.expected) << row.name;
}

// A normal scenario plus the step to play from inside the view call that matches reentry.when.
struct ReentryRow {
    PressRow press;
    Reentry reentry;
};

// A view may call the press back from inside what the press asks of it: the
// press is in a whole state each time, and stays whole.
TEST(Press, takesCallsFromInsideTheViewsCalls)
{
    // In "a run ended as the window turns busy", done plays inside busy, so no tick is ever asked
    // for and posted follows at once. In "a new press as the window turns idle", the new press
    // logs its start before the first run's r=6 is shown.
    const ReentryRow rows[] = {
        { { "a message closed as it shows", "12abc", "18", "press done",
            "a kept | busy | tick in 500 | posted | no tick | idle | message Incompatibilité de type | focus a" },
          { "message Incompatibilité de type", "dismiss" } },
        { { "a message closed twice", "18", "12abc", "press done dismiss",
            "a kept | busy | tick in 500 | posted | no tick | idle | message Incompatibilité de type | focus b" },
          { "message Incompatibilité de type", "dismiss" } },
        { { "a run ended as the window turns busy", "12", "18", "press",
            "a kept | busy | posted | no tick | idle | r=6" },
          { "busy", "done" } },
        { { "a cancel as the progress shows", "1", "1000000", "press at=500 tick",
            "a kept | busy | tick in 500 | progress shown | posted | no tick | progress hidden | idle" },
          { "progress shown", "cancel delivered" } },
        { { "a cancel as the progress moves", "1", "1000000", "press at=500 tick",
            "a kept | busy | tick in 500 | progress shown | progress unknown | posted | no tick | progress hidden | "
            "idle" },
          { "progress unknown", "cancel delivered" } },
        { { "a new press as the window turns idle", "12", "18", "press done",
            "a kept | busy | tick in 500 | posted | no tick | idle | a kept | busy | tick in 500 | r=6" },
          { "idle", "press" } },
        { { "a close as the result shows", "12", "18", "press done",
            "a kept | busy | tick in 500 | posted | no tick | idle | r=6" },
          { "r=6", "close" } },
        { { "a second press from inside the first's", "12", "18", "press done",
            "a kept | busy | tick in 500 | posted | no tick | idle | r=6" },
          { "tick in 500", "press" } },
    };
    // The expected log covers both the row's own steps and those played from inside the view.
    for (const auto& row : rows)
        EXPECT_EQ(play(row.press, row.reentry), row.press.expected) << row.press.name;
}

// One input given to filterInput with the press held in `state`, and what should follow.
struct InputRow {
    const char* name = "";
    PressState state = PressState::Idle; // when the input comes
    UserInput input;
    bool goesNoFurther = false; // what filterInput() answers
    const char* expected = ""; // what the window was asked, entries joined by " | "
};

// While running, each key and pointer input on the form is held back and Esc posts, but the
// close-window key and other input go on. With the message open, Esc and Enter on Trouver close
// it, other keys and pointers are held, and the message's own input goes on.
TEST(Press, filterInputDoesWhatTheKeysSay)
{
    const InputRow rows[] = {
        { "Enter on Trouver",
          PressState::Idle,
          { InputKind::KeyDown, Key::Enter, ControlTrouver },
          true,
          "Trouver pressed" },
        { "Alt+T in a", PressState::Idle, { InputKind::KeyDown, Key::AccessKey, ControlA }, true, "Trouver pressed" },
        { "Enter in b", PressState::Idle, { InputKind::KeyDown, Key::Enter, ControlB }, true, "" },
        { "a letter in a", PressState::Idle, { InputKind::KeyDown, Key::Other, ControlA }, false, "" },
        { "Esc when idle", PressState::Idle, { InputKind::KeyDown, Key::Escape, ControlA }, false, "" },
        { "a click when idle", PressState::Idle, { InputKind::Pointer, Key::Other, ControlTrouver }, false, "" },
        { "Esc while busy", PressState::Running, { InputKind::KeyDown, Key::Escape, ControlA }, true, "posted" },
        { "Enter on Trouver while busy",
          PressState::Running,
          { InputKind::KeyDown, Key::Enter, ControlTrouver },
          true,
          "" },
        { "Alt+T while busy", PressState::Running, { InputKind::KeyDown, Key::AccessKey, ControlB }, true, "" },
        { "a click while busy", PressState::Running, { InputKind::Pointer, Key::Other, ControlTrouver }, true, "" },
        { "Alt+F4 while busy", PressState::Running, { InputKind::KeyDown, Key::CloseWindow, ControlCount }, false, "" },
        { "a repaint while busy", PressState::Running, { InputKind::Other, Key::Other, ControlCount }, false, "" },
        { "Esc in a, the message open",
          PressState::MessageOpen,
          { InputKind::KeyDown, Key::Escape, ControlA },
          true,
          "message closing" },
        { "Enter on Trouver, the message open",
          PressState::MessageOpen,
          { InputKind::KeyDown, Key::Enter, ControlTrouver },
          true,
          "message closing" },
        { "Alt+T, the message open",
          PressState::MessageOpen,
          { InputKind::KeyDown, Key::AccessKey, ControlA },
          true,
          "" },
        { "Alt+T held, the message open",
          PressState::MessageOpen,
          { InputKind::KeyDown, Key::AccessKey, ControlB },
          true,
          "" },
        { "a click on Trouver, the message open",
          PressState::MessageOpen,
          { InputKind::Pointer, Key::Other, ControlTrouver },
          true,
          "" },
        { "typing in a, the message open",
          PressState::MessageOpen,
          { InputKind::KeyDown, Key::Other, ControlA },
          true,
          "" },
        { "the message's own input",
          PressState::MessageOpen,
          { InputKind::Other, Key::Other, ControlCount },
          false,
          "" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::RunScript script;
        RecordingView view;
        Press press(view, testsupport::ScriptedRun::starter(script));
        // "1" and "1000000" make a long run the script leaves unfinished, holding the press in
        // Running. "12abc" ends in a message once its run is done.
        if (row.state != PressState::Idle) {
            ASSERT_TRUE(press.start(row.state == PressState::Running ? "1" : "12abc", "1000000"));
        }
        if (row.state == PressState::MessageOpen) {
            // Ending the run delivers the message, which puts the press in MessageOpen.
            script.done();
            press.runDone();
        }
        // Checks the setup reached the row's state before the input is judged.
        ASSERT_EQ(press.state(), row.state);
        // Drops the setup's entries, so `expected` holds only what the input itself asked.
        view.log.clear();
        EXPECT_EQ(press.filterInput(row.input), row.goesNoFurther);
        EXPECT_EQ(join(view.log), row.expected);
        // filterInput may ask the window things, but the press's state must not change: Esc while
        // busy posts without ending the run here.
        EXPECT_EQ(press.state(), row.state) << "the input changed where the press is";
    }
}

// start() returns true only when a press began. The r=4 at the end shows the shown result came
// from the texts of the start that returned true.
TEST(Press, startSaysWhetherAPressStarted)
{
    testsupport::RunScript script;
    RecordingView view;
    Press press(view, testsupport::ScriptedRun::starter(script));
    EXPECT_TRUE(press.start("1", "1000000"));
    EXPECT_FALSE(press.start("4", "12")) << "a second press while one runs";
    // Cancel stops the run and its notice returns the press to Idle, so the next start succeeds.
    press.cancel();
    press.runDone();
    EXPECT_TRUE(press.start("4", "12")) << "a press once the first has ended";
    script.done();
    press.runDone();
    EXPECT_EQ(view.log.back(), "r=4 (a's own)") << "the texts of the press that started";
}

// "2,5" and "5" end in a message once done; no start succeeds until that message closes.
TEST(Press, aMessageHoldsBackPressesUntilItCloses)
{
    testsupport::RunScript script;
    RecordingView view;
    Press press(view, testsupport::ScriptedRun::starter(script));
    ASSERT_TRUE(press.start("2,5", "5"));
    script.done();
    press.runDone();
    EXPECT_EQ(press.state(), PressState::MessageOpen);
    EXPECT_FALSE(press.start("4", "12")) << "a press behind the message";
    EXPECT_EQ(press.state(), PressState::MessageOpen);
    // messageClosed returns the press to Idle at once, so a start right after it succeeds.
    press.messageClosed();
    EXPECT_EQ(press.state(), PressState::Idle);
    EXPECT_TRUE(press.start("4", "12")) << "a press in the very next task";
    EXPECT_EQ(press.state(), PressState::Running);
}

} // namespace
