// The find action: the greatest common divisor of two field texts by
// subtraction, one subtraction per pass, comparing leniently read numbers.
#pragma once

#include "dynamicvalue.h"
#include "stoptoken.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace zolk {

enum class FindStatus : std::uint8_t {
    Found, // `text` is the new text of the result field
    TypeMismatch, // `origin` names the text that is not a number
    Overflow, // `origin` names the text beyond the double range
    NotPositive, // `origin` names a text that reads as zero or negative while the other differs:
                 // the loop would never end
    TooManyDigits, // a computed difference reads as zero or negative: a text with more than 15
                   // significant digits was compared with one read at 15, so they never meet
    TooFarApart, // a subtraction gave back its own minuend: the loop would never end
    Stopped, // the stop token asked for it
    OutOfMemory,
};

// Where the value an outcome is about came from: for Found, the result; for
// TypeMismatch, Overflow and NotPositive, the value at fault.
enum class ValueOrigin : std::uint8_t {
    None, // no one value: stopped, out of memory, or the pair too far apart
    TextOfA, // the text of a, as it was read
    TextOfB, // the text of b, as it was read
    Computed, // a difference the action computed
};

struct FindOutcome {
    FindStatus status = FindStatus::Found;
    std::string text; // the new text of r when Found, empty otherwise
    std::uint64_t passes = 0;
    ValueOrigin origin = ValueOrigin::None;
};

// Written by the action, for another thread to read while it runs.
struct FindProgress {
    std::atomic<std::uint64_t> passes { 0 };
    // Passes the whole run will take, once that is known (0 until then).
    std::atomic<std::uint64_t> estimatedTotal { 0 };
};

// How often, in passes, a run publishes its progress and looks at its stop token.
inline constexpr std::uint64_t kPassesBetweenChecks = std::uint64_t { 1 } << 18;

// No limit on the number of passes.
inline constexpr std::uint64_t kUnlimitedPasses = std::numeric_limits<std::uint64_t>::max();

// Runs the find action on the texts of the two fields. Never throws.
//
// It ends Stopped when `stop` is asked for, or once it has made `maxPasses`
// passes: both are looked at after passes, never before the first.
[[nodiscard]] FindOutcome runFindAction(std::string_view textA, std::string_view textB, StopToken stop = {},
                                        FindProgress* progress = nullptr,
                                        std::uint64_t maxPasses = kUnlimitedPasses) noexcept;

// The two working values of the loop: each a field's text until its first
// replacement, a computed number from then on.
struct FindValues {
    DynamicValue first; // a's
    DynamicValue second; // b's
};

// runFindAction on working values the caller holds. However the run ends, they
// are left as it left them: a run stopped by its budget can be looked at
// value by value, or taken up again by another call. Passes are counted from
// zero on each call.
[[nodiscard]] FindOutcome continueFindAction(FindValues& values, StopToken stop = {}, FindProgress* progress = nullptr,
                                             std::uint64_t maxPasses = kUnlimitedPasses) noexcept;

// The number of subtractions the loop makes on two positive whole numbers,
// counted with divisions instead (saturating at the largest uint64_t).
//
// Examples of countPasses:
//   12 18   -> 2
//   4 12    -> 2
//   1 100   -> 99
//   7 7     -> 0
//   5 3     -> 3
[[nodiscard]] std::uint64_t countPasses(std::uint64_t x, std::uint64_t y) noexcept;

} // namespace zolk
