// The find loop written as plainly as it is described: working values are a
// text or a double, and every comparison renders them as text and reads the
// text back. No caching, no whole-number path. It serves as the oracle that
// the real action must agree with, and as the benchmarks' baseline.
#pragma once

#include "findaction.h"

#include <cstdint>
#include <string_view>

namespace zolk::testsupport {

// Gives up with FindStatus::Stopped after `maxPasses` passes.
FindOutcome naiveFind(std::string_view textA, std::string_view textB, std::uint64_t maxPasses);

} // namespace zolk::testsupport
