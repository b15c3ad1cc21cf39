#include "longrun.h"

#include "bitcast.h"

#include <algorithm>

namespace zolk {
namespace {

constexpr unsigned kFractionBits = std::numeric_limits<double>::digits - 1;
constexpr std::uint64_t kImplicitBit = std::uint64_t { 1 } << kFractionBits;
constexpr std::uint64_t kFractionMask = kImplicitBit - 1;

} // namespace

// x ⊖ y = (M - c)·u, c = q + [f > 1/2], while M - c >= 2^52 + 1
//
// Here ⊖ is the double subtraction, rounded to nearest. Doubles from 2^p up
// to 2^(p+1) are the integers M from 2^52 up to 2^53, times u = 2^(p-52).
// Take a minuend x = M·u and a subtrahend 0 < y < x, and write y = (q + f)·u,
// q a whole number and 0 <= f < 1; both come exactly out of y's bits. The
// exact difference is (M - q - f)·u, and the subtraction rounds it to the
// nearest multiple of u as long as it stays at or above 2^p: to (M - c)·u,
// with c = q when f < 1/2 and c = q + 1 when f > 1/2. (f = 1/2 is a tie that
// the parity of M - q settles, so such a y takes the plain passes.) The
// difference stays above 2^p while M - c >= 2^52 + 1; at M - c = 2^52 it
// could fall below, where the doubles are twice as dense and round otherwise.
// A pass on x is then the integer subtraction M - c, and the next pass on the
// same y is the same one again.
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
// All this shows is which results of the subtraction are exact integers on
// the significand; the run still makes every pass, one subtraction each.
std::optional<SignificandRun> SignificandRun::of(double minuend, double subtrahend) noexcept
{
    if (!(minuend > 0) || !(subtrahend > 0))
        return std::nullopt;
    const auto x = bitCast<std::uint64_t>(minuend);
    const auto y = bitCast<std::uint64_t>(subtrahend);
    const std::uint64_t xExponent = x >> kFractionBits;
    const std::uint64_t yExponent = y >> kFractionBits;
    // A subnormal x, or one no further than y's binade: no long run.
    if (xExponent == 0 || xExponent <= yExponent)
        return std::nullopt;
    // y in units of its last bit, and how far that bit lies below u; a
    // subnormal y has the unit of the lowest normal binade, without the
    // implicit bit.
    const std::uint64_t yUnits = (y & kFractionMask) | (yExponent == 0 ? 0 : kImplicitBit);
    const std::uint64_t shift = xExponent - std::max<std::uint64_t>(yExponent, 1);
    // yUnits is below 2^53, so beyond that y < u/2 and c would be 0.
    if (shift > kFractionBits + 1)
        return std::nullopt;
    const std::uint64_t q = yUnits >> shift;
    const std::uint64_t rest = yUnits - (q << shift); // f·2^shift
    const std::uint64_t half = (std::uint64_t { 1 } << shift) >> 1; // 0 when shift is 0
    if (shift > 0 && rest == half)
        return std::nullopt;
    const std::uint64_t c = rest > half ? q + 1 : q;
    if (c == 0)
        return std::nullopt;
    return SignificandRun { (x & kFractionMask) | kImplicitBit, x & ~kFractionMask, c, kImplicitBit + 1 + c };
}

double SignificandRun::minuend() const noexcept
{
    // M stays at or above 2^52: still the implicit bit of the same binade.
    return bitCast<double>(m_exponentBits | (m_significand & kFractionMask));
}

} // namespace zolk
