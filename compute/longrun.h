// Long runs of the find loop's passes, in which one value keeps losing the
// same other: one integer subtraction a pass, for whole numbers and for any
// other doubles alike.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace zolk {

// An empty barrier that makes the compiler treat `value` as changed. Each pass
// of the loop subtracts once, and no remainder operation may stand in for a run
// of them: without the barrier the compiler is free to merge an unrolled run
// into one subtraction of a multiple, or the whole loop into a division, and
// the passes would no longer be made.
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

// A long run of passes on two doubles, at the speed of whole numbers.
//
// The loop keeps each difference as the double the subtraction gives, not as
// its 15-digit reading, so a shortcut must give the same doubles bit for bit;
// exact decimal arithmetic would not. 1000000 less 0.1, 22 times over, holds
// 999997.8000000005, which reads as 999997.800000001, not 999997.8.
//
// Doubles from 2^p up to 2^(p+1) are the integers M from 2^52 up to 2^53, times
// u = 2^(p-52). Take a minuend x = M·u and a subtrahend 0 < y < x, and write
// y = (q + f)·u, q a whole number and 0 <= f < 1; both come exactly out of y's
// bits. The exact difference is (M - q - f)·u, and the subtraction rounds it to
// the nearest multiple of u as long as it stays at or above 2^p: to (M - c)·u,
// with c = q when f < 1/2 and c = q + 1 when f > 1/2. (f = 1/2 is a tie that
// the parity of M - q settles, so such a y takes the plain passes.) The
// difference stays above 2^p while M - c >= 2^52 + 1; at M - c = 2^52 it could
// fall below, where the doubles are twice as dense and round otherwise. A pass
// on x is then the integer subtraction M - c, and the next pass on the same y
// is the same one again.
//
// Each of those passes is one the loop makes, because x > 2y all along: y lies
// below x's binade, so c <= 2^52 and M >= 2^52 + 1 + c >= 2c + 1, while
// 2y = (2q + 2f)·u < (2c + 1)·u, as 2f < 1 when c = q and 2f < 2 when c = q + 1.
// - x reads greater than y. A reading moves a number by less than one part in
//   10^14, or past the largest double to infinity, and never reverses an
//   order, so x > 2y reads greater than y, and the readings differ: the same
//   side loses y again.
// - y reads positive, being a positive double, and c >= 1 changes x, so the
//   pass neither subtracts nothing nor leaves x as it was.
// Nothing else decides a pass, so the readings of x along the run are not
// needed: only that of where it stops.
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
