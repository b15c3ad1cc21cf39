// Long runs of the find loop's passes, in which one value keeps losing the
// same other: one integer subtraction a pass, for whole numbers and for any
// other doubles alike.
//
// The loop's rule, which these shortcuts keep: each pass of the loop subtracts
// once, and no remainder operation is used. A run of a thousand passes is a
// thousand subtractions here too, never one subtraction of a multiple nor a
// division; what changes is only how a pass is made: one integer subtraction,
// where the plain loop subtracts doubles and reads both values again.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace zolk {

// An empty barrier that makes the compiler treat `value` as changed, so that
// the loop's rule holds in the machine code too: without it the compiler is
// free to merge an unrolled run into one subtraction of a multiple, or the
// whole loop into a division, and the passes would no longer be made.
// cppcheck-suppress constParameterReference ; the asm statement writes it
inline void keepPass(std::uint64_t& value) noexcept
{
#if defined(__GNUC__)
    asm("" : "+r"(value));
#else
    static_cast<void>(value);
#endif
}

// Passes in which `larger` loses `step`, four to a loop turn while `larger`
// exceeds `fourPassesAbove`, at most `limit`; returns how many it made. The
// caller sets the bound so that all four passes are ones the loop makes, and
// takes the last few passes of a run on its own. The exit is the one
// mispredicted branch, worth paying only for long runs.
inline std::uint64_t subtractLongRun(std::uint64_t& larger, std::uint64_t step, std::uint64_t fourPassesAbove,
                                     std::uint64_t limit) noexcept
{
    std::uint64_t passes = 0;
    for (; limit - passes >= 4 && larger > fourPassesAbove; passes += 4) {
        larger -= step;
        keepPass(larger);
        larger -= step;
        keepPass(larger);
        larger -= step;
        keepPass(larger);
        larger -= step;
        keepPass(larger);
    }
    return passes;
}

// A long run of passes on two doubles, at the speed of whole numbers: each
// pass one integer subtraction on the minuend's significand. With x = M·u,
// M the significand of x as an integer from 2^52 up to 2^53 and u the unit of
// its last bit, a pass on x takes c from M, c being the subtrahend y in units
// of u, rounded to nearest.
//
// The loop keeps each difference as the double the subtraction gives, not as
// its 15-digit reading, so a shortcut must give the same doubles bit for bit;
// exact decimal arithmetic would not. 1000000 less 0.1, 22 times over, holds
// 999997.8000000005, which reads as 999997.800000001, not 999997.8.
//
// The proof beside SignificandRun::of (longrun.cpp) shows only which
// subtraction results are exact: that while the minuend stays in its binade,
// the double subtraction gives the very result of one integer subtraction, and
// that each such pass is one the loop makes. It is no licence to skip passes:
// the run still makes every one of them, by the rule above.
//
// Below, "x y -> n z": the run on minuend x and subtrahend y makes n passes,
// given at most 10000, and leaves z; "none": there is no run.
//
// Examples of SignificandRun:
//   1000 0.25                  -> 1948 513
//   1000 0.1                   -> 4876 512.39999999988913
//   3 1e-12                    -> 10000 2.999999989999111
//   1e-300 1e-310              -> 10000 9.9999899999953668e-301
//   1000 300                   -> 0 1000
//   1 1.1102230246251565e-16   -> none
//   1 3e-17                    -> none
//   2.5e-323 5e-324            -> none
//   0.1 0.5                    -> none
class SignificandRun
{
public:
    // The run on `minuend` (x) and `subtrahend` (y), when there is one: x a
    // positive normal double, 0 < y < x, and c >= 1.
    [[nodiscard]] static std::optional<SignificandRun> of(double minuend, double subtrahend) noexcept;

    // Up to `limit` passes, four at a time; returns how many it made, and
    // leaves the last few passes of the run to the plain ones.
    std::uint64_t subtract(std::uint64_t limit) noexcept
    {
        // Four passes from M > lowest + 3c - 1 each start at lowest or above.
        // M, c and lowest are below 2^54: the sum stays far below 2^64.
        return subtractLongRun(m_significand, m_step, m_lowest + 3 * m_step - 1, limit);
    }

    // The minuend after the passes made.
    [[nodiscard]] double minuend() const noexcept;

private:
    SignificandRun(std::uint64_t significand, std::uint64_t exponentBits, std::uint64_t step,
                   std::uint64_t lowest) noexcept
        : m_significand(significand)
        , m_exponentBits(exponentBits)
        , m_step(step)
        , m_lowest(lowest)
    { }

    std::uint64_t m_significand; // M
    std::uint64_t m_exponentBits; // the bits of x above its fraction: its sign and exponent
    std::uint64_t m_step; // c
    std::uint64_t m_lowest; // the least M from which a pass is one the loop makes
};

} // namespace zolk
