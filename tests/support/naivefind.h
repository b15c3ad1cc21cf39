// The find loop written as plainly as it is described: working values are a
// text or a double, and every comparison renders them as text and reads the
// text back. No caching, no whole-number path. It serves as the oracle that
// the real action must agree with, and as the benchmarks' baseline.
#pragma once

#include "findaction.h"

#include <cstdint>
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

} // namespace zolk::testsupport
