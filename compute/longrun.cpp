#include "longrun.h"

#include "bitcast.h"

#include <algorithm>

namespace zolk {
namespace {

constexpr unsigned kFractionBits = std::numeric_limits<double>::digits - 1;
constexpr std::uint64_t kImplicitBit = std::uint64_t { 1 } << kFractionBits;
constexpr std::uint64_t kFractionMask = kImplicitBit - 1;

} // namespace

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
