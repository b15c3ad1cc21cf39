// The find loop written as plainly as it is described: working values are a
// text or a double, and each pass renders them as text and reads the text
// back, for the comparisons it makes. No caching, no whole-number path. It serves as the oracle that
// the real action must agree with, and as the benchmarks' baseline.
#pragma once

#include "findaction.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

namespace zolk::testsupport {

// A working value of the plain loop: a field's text, or a computed number.
using NaiveValue = std::variant<std::string, double>;

// How a run of the plain loop ended, and the working values it left.
struct NaiveRun {
    FindOutcome outcome;
    NaiveValue first;
    NaiveValue second;
};

// Gives up with FindStatus::Stopped once it has made `maxPasses` passes, and
// at least one, as runFindAction does.
NaiveRun naiveRun(std::string_view textA, std::string_view textB, std::uint64_t maxPasses);

inline FindOutcome naiveFind(std::string_view textA, std::string_view textB, std::uint64_t maxPasses)
{
    return naiveRun(textA, textB, maxPasses).outcome;
}

// What the action's run and the plain loop's disagree on: the status, the
// text, the value blamed, the count of passes and the working values left,
// each as "what: action's / plain loop's" on a line. Empty when they agree.
std::string disagreement(const FindOutcome& outcome, const FindValues& values, const NaiveRun& naive);

// The action's run on two texts, and what the plain loop disagrees with in it.
struct NaiveCheck {
    FindOutcome outcome; // the action's
    std::string disagreement; // as disagreement() gives it: empty when they agree
};

// Runs the action on `textA` and `textB` with a budget of `maxPasses`, then
// the plain loop: with the same budget when the action was stopped, else with
// one pass more than the action made, since a failure ends the pass after the
// last one counted. They must agree on the outcome and on the working values
// left, which for a stopped run are all there is to compare. `progress` goes
// to the action.
NaiveCheck checkAgainstNaive(std::string_view textA, std::string_view textB, std::uint64_t maxPasses,
                             FindProgress* progress = nullptr);

// The names the code gives them, for messages.
const char* statusName(FindStatus status) noexcept;
const char* originName(ValueOrigin origin) noexcept;

} // namespace zolk::testsupport

namespace zolk {

// How GoogleTest prints them, found by argument-dependent lookup: by name.
void PrintTo(FindStatus status, std::ostream* out);
void PrintTo(ValueOrigin origin, std::ostream* out);

} // namespace zolk
