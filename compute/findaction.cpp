#include "findaction.h"

#include "dynamicvalue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <utility>

namespace zolk {
namespace {

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) noexcept
{
    return b > kUnlimitedPasses - a ? kUnlimitedPasses : a + b;
}

// Counts passes, and every kPassesBetweenChecks of them publishes the count
// and looks at the stop token: often enough to stop promptly, seldom enough to
// cost nothing per pass. The pass budget is one more check point.
class PassCounter
{
public:
    PassCounter(std::stop_token stop, FindProgress* progress, std::uint64_t maxPasses) noexcept
        : m_stop(std::move(stop))
        , m_progress(progress)
        , m_maxPasses(maxPasses)
        // At least one pass comes before the first check.
        , m_nextCheck(std::clamp<std::uint64_t>(maxPasses, 1, kPassesBetweenChecks))
    {
    }

    ~PassCounter() { publish(); }
    PassCounter(const PassCounter&) = delete;
    PassCounter& operator=(const PassCounter&) = delete;

    std::uint64_t count() const noexcept { return m_count; }
    std::uint64_t untilCheck() const noexcept { return m_nextCheck - m_count; }

    // Counts `passes` more; false once a stop has been asked for or the
    // budget is spent.
    bool add(std::uint64_t passes) noexcept
    {
        m_count += passes;
        if (m_count < m_nextCheck)
            return true;
        publish();
        if (m_count >= m_maxPasses || m_stop.stop_requested())
            return false;
        m_nextCheck = m_count + std::min(kPassesBetweenChecks, m_maxPasses - m_count);
        return true;
    }

    void expect(std::uint64_t remainingPasses) noexcept
    {
        if (m_progress)
            m_progress->estimatedTotal.store(saturatingAdd(m_count, remainingPasses), std::memory_order_relaxed);
    }

private:
    void publish() noexcept
    {
        if (m_progress)
            m_progress->passes.store(m_count, std::memory_order_relaxed);
    }

    std::stop_token m_stop;
    FindProgress* m_progress;
    std::uint64_t m_maxPasses;
    std::uint64_t m_count = 0;
    std::uint64_t m_nextCheck;
};

// A positive whole number below 1e15: its reading is the number itself, and
// so is the reading of every difference it takes part in.
std::optional<std::uint64_t> smallWholeNumber(const DynamicValue& value) noexcept
{
    const Conversion number = value.toNumber();
    if (!number || !(number.value > 0 && number.value < 1e15) || number.value != std::trunc(number.value))
        return std::nullopt;
    return static_cast<std::uint64_t>(number.value);
}

// An empty barrier that makes the compiler treat `value` as changed, so that
// an unrolled run stays one real subtraction a pass instead of being merged
// into a single subtraction of a multiple.
inline void keepPass(std::uint64_t& value) noexcept
{
#if defined(__GNUC__)
    asm("" : "+r"(value));
#else
    static_cast<void>(value);
#endif
}

// Subtracts `smaller` from `larger` while it stays the larger, at most `limit`
// times; returns how many passes it made. One subtraction a pass, unrolled by
// four while the run surely lasts that long.
std::uint64_t subtractRun(std::uint64_t& larger, std::uint64_t smaller, std::uint64_t limit) noexcept
{
    std::uint64_t passes = 0;
    for (const std::uint64_t four = 4 * smaller; limit - passes >= 4 && larger > four; passes += 4) {
        larger -= smaller;
        keepPass(larger);
        larger -= smaller;
        keepPass(larger);
        larger -= smaller;
        keepPass(larger);
        larger -= smaller;
        keepPass(larger);
    }
    for (; passes < limit && larger > smaller; ++passes)
        larger -= smaller;
    return passes;
}

// Up to `limit` passes on two positive whole numbers; returns how many it made.
std::uint64_t subtractWhole(std::uint64_t& x, std::uint64_t& y, std::uint64_t limit) noexcept
{
    std::uint64_t passes = 0;
    while (passes < limit && x != y)
        passes += y > x ? subtractRun(y, x, limit - passes) : subtractRun(x, y, limit - passes);
    return passes;
}

// The loop on two positive whole numbers below 1e15, run on integers: the same
// passes, the same subtractions, the same result. False when stopped.
bool runWhole(DynamicValue& first, DynamicValue& second, std::uint64_t x, std::uint64_t y, PassCounter& passes) noexcept
{
    const std::uint64_t startX = x;
    const std::uint64_t startY = y;
    bool estimated = false;
    while (x != y) {
        if (!passes.add(subtractWhole(x, y, passes.untilCheck())))
            return false;
        // A run long enough to show its progress learns how long it will be.
        if (!estimated && x != y) {
            passes.expect(countPasses(x, y));
            estimated = true;
        }
    }
    // Values only shrink, so a changed number is a replaced working value.
    if (x != startX)
        first = DynamicValue(static_cast<double>(x));
    if (y != startY)
        second = DynamicValue(static_cast<double>(y));
    return true;
}

FindOutcome failure(FindStatus status, const PassCounter& passes, FindOperand operand = FindOperand::None) noexcept
{
    return {status, {}, passes.count(), operand};
}

// Working values start as the field texts and hold a number once replaced.
FindOperand operandOf(const DynamicValue& value, const DynamicValue& first) noexcept
{
    if (value.holdsNumber())
        return FindOperand::Computed;
    return &value == &first ? FindOperand::A : FindOperand::B;
}

FindStatus statusOf(ConversionError error) noexcept
{
    return error == ConversionError::Overflow ? FindStatus::Overflow : FindStatus::TypeMismatch;
}

} // namespace

FindOutcome runFindAction(std::string_view textA, std::string_view textB, std::stop_token stop, FindProgress* progress,
                          std::uint64_t maxPasses) noexcept
{
    PassCounter passes(std::move(stop), progress, maxPasses);
    try {
        DynamicValue first(std::string{textA});
        DynamicValue second(std::string{textB});

        while (first.reading() != second.reading()) {
            const auto wholeFirst = smallWholeNumber(first);
            const auto wholeSecond = smallWholeNumber(second);
            if (wholeFirst && wholeSecond) {
                if (!runWhole(first, second, *wholeFirst, *wholeSecond, passes))
                    return failure(FindStatus::Stopped, passes);
                continue;
            }

            const bool secondGreater = second.reading() > first.reading();
            DynamicValue& minuend = secondGreater ? second : first;
            const DynamicValue& subtrahend = secondGreater ? first : second;
            const Difference difference = subtract(minuend, subtrahend);
            if (!difference)
                return failure(statusOf(difference.error), passes, operandOf(*difference.rejected, first));
            // Subtracting zero or a negative number never brings the two together.
            if (subtrahend.reading() <= 0)
                return failure(FindStatus::NotPositive, passes, operandOf(subtrahend, first));
            // Nothing changed, so every later pass would be this one again.
            if (difference.value == minuend.toNumber().value)
                return failure(FindStatus::TooFarApart, passes);
            minuend = DynamicValue(difference.value);
            if (!passes.add(1))
                return failure(FindStatus::Stopped, passes);
        }
        return {FindStatus::Found, first.textForm(), passes.count(), operandOf(first, first)};
    } catch (const std::bad_alloc&) {
        return failure(FindStatus::OutOfMemory, passes);
    }
}

std::uint64_t countPasses(std::uint64_t x, std::uint64_t y) noexcept
{
    if (x < y)
        std::swap(x, y);
    // Euclid by division, larger first: each division stands for the run of
    // subtractions it replaces, the last one for one fewer, since the loop
    // stops at equality.
    std::uint64_t total = 0;
    while (y != 0) {
        const std::uint64_t remainder = x % y;
        total = saturatingAdd(total, remainder == 0 ? x / y - 1 : x / y);
        x = y;
        y = remainder;
    }
    return total;
}

} // namespace zolk
