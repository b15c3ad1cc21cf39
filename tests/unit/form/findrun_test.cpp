#include "findrun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

using namespace zolk;
using namespace zolk::form;

namespace {

// Long enough for any one state to come on a loaded machine.
constexpr std::chrono::minutes kDeadline(1);

// Stands in for a front-end's interface thread: counts the notices a run posts.
class Notices
{
public:
    std::function<void()> poster()
    {
        return [this] {
            const std::lock_guard lock(m_mutex);
            ++m_count;
            m_changed.notify_all();
        };
    }

    // Waits for `count` notices; false when a minute goes by without them.
    bool waitFor(int count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kDeadline, [&] { return m_count >= count; });
    }

    int count()
    {
        const std::lock_guard lock(m_mutex);
        return m_count;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
};

TEST(FindRun, postsOnceThenHandsOverTheOutcome)
{
    Notices notices;
    FindRun run("12", "18", notices.poster());
    ASSERT_TRUE(notices.waitFor(1)) << "no notice within a minute";
    const FindOutcome outcome = run.finish();
    EXPECT_EQ(outcome.status, FindStatus::Found);
    EXPECT_EQ(outcome.text, "6");
    EXPECT_EQ(notices.count(), 1);
}

TEST(FindRun, stopEndsALongRunWithoutAResult)
{
    Notices notices;
    FindRun run("1", "999999999999999", notices.poster());
    run.stop();
    ASSERT_TRUE(notices.waitFor(1)) << "a stopped run posted no notice within a minute";
    EXPECT_EQ(run.finish().status, FindStatus::Stopped);
}

// The run's fraction done, once it differs from `seen`; `seen` itself when a
// minute goes by without a change.
std::optional<double> fractionOtherThan(const FindRun& run, std::optional<double> seen)
{
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    std::optional<double> fraction = run.fractionDone();
    while (fraction == seen && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
        fraction = run.fractionDone();
    }
    return fraction;
}

TEST(FindRun, knowsItsLengthOnceUnderWay)
{
    Notices notices;
    FindRun run("1", "999999999999999", notices.poster());
    const std::optional<double> first = fractionOtherThan(run, std::nullopt);
    // Not ASSERT_TRUE: the optional's checker sees through an if, not through the macro.
    if (!first)
        FAIL() << "the run gave no estimate within a minute";
    const std::optional<double> later = fractionOtherThan(run, first);
    if (!later)
        FAIL() << "the run's estimate went away";
    EXPECT_GE(*first, 0.0);
    EXPECT_GT(*later, *first) << "the fraction done stayed at " << *first << " for a minute";
    EXPECT_LT(*later, 1.0);
    run.stop();
    EXPECT_EQ(run.finish().status, FindStatus::Stopped);
}

TEST(FindRun, keepsTheTextsItWasGiven)
{
    Notices notices;
    std::string textA = "12abc";
    FindRun run(textA, "18", notices.poster());
    textA.assign(100, 'x'); // the caller's copy may change while the run reads its own
    ASSERT_TRUE(notices.waitFor(1)) << "no notice within a minute";
    const FindOutcome outcome = run.finish();
    EXPECT_EQ(outcome.status, FindStatus::TypeMismatch);
    EXPECT_EQ(outcome.origin, ValueOrigin::TextOfA);
}

TEST(FindRun, leavingMidRunStopsIt)
{
    Notices notices;
    {
        FindRun run("1", "999999999999999", notices.poster());
    }
    EXPECT_EQ(notices.count(), 1) << "the run ended, and said so, before it was gone";
}

} // namespace
