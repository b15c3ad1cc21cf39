#include "findaction.h"

#include "dynamicvalue.h"
#include "longrun.h"

#include <algorithm>
#include <limits>
#include <new>
#include <optional>
#include <utility>

// The loop's rule: each pass of the loop subtracts once, and no remainder
// operation is used. The fast paths here keep it: on plain whole numbers
// (subtractPlainWhole) and in long runs on significands (SignificandRun,
// longrun.h) every pass is still one subtraction, made on integers, and
// keepPass stops the compiler from merging passes into a multiple or a
// division. The proofs beside them show only which subtraction results are
// exact, so that the integer subtraction gives the double the loop's would;
// they let no pass be skipped. Divisions serve only where no pass is made:
// countPasses foretells a run's length for its progress, and plainWholeAfter
// finds, once a stopped run has made its passes, which working value holds
// which number.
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
    PassCounter(StopToken stop, FindProgress* progress, std::uint64_t maxPasses) noexcept
        : m_stop(std::move(stop))
        , m_progress(progress)
        , m_maxPasses(maxPasses)
        // At least one pass comes before the first check.
        , m_nextCheck(std::clamp<std::uint64_t>(maxPasses, 1, kPassesBetweenChecks))
    { }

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
        if (m_count >= m_maxPasses || m_stop.stopRequested())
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

    StopToken m_stop;
    FindProgress* m_progress;
    std::uint64_t m_maxPasses;
    std::uint64_t m_count = 0;
    std::uint64_t m_nextCheck;
};

// A working value that is a positive plain whole number (isPlainWhole): it
// renders as its plain digits, its reading is the number itself, and so is the
// reading of every difference it takes part in.
std::optional<std::uint64_t> plainWhole(const DynamicValue& value) noexcept
{
    const Conversion number = value.conversion();
    if (!number || !(number.value > 0) || !isPlainWhole(number.value))
        return std::nullopt;
    return static_cast<std::uint64_t>(number.value);
}

// `ifTrue` or `ifFalse` without a branch that would have to guess.
std::uint64_t choose(bool condition, std::uint64_t ifTrue, std::uint64_t ifFalse) noexcept
{
#if defined(__GNUC__)
    // As likely as not: the compiler makes it a conditional move.
    return __builtin_expect_with_probability(static_cast<long>(condition), 1L, 0.5) != 0 ? ifTrue : ifFalse;
#else
    return condition ? ifTrue : ifFalse;
#endif
}

// Two positive plain whole numbers in the loop, larger first. Which working
// value holds which no longer matters: both end as the greatest common divisor.
struct PlainWholePair {
    std::uint64_t larger = 0;
    std::uint64_t smaller = 0;
};

// Up to four passes of the run in which the larger loses the smaller, without
// a branch: four subtractions in a row, of which the value after the last pass
// the run really makes is kept, and the two swap places if the run is over.
// Most runs are that short, and where one run gives way to the next a branchy
// loop mispredicts.
std::uint64_t subtractShortRun(PlainWholePair& pair) noexcept
{
    const auto [larger, smaller] = pair;
    std::uint64_t afterOne = larger - smaller;
    keepPass(afterOne);
    std::uint64_t afterTwo = afterOne - smaller;
    keepPass(afterTwo);
    std::uint64_t afterThree = afterTwo - smaller;
    keepPass(afterThree);
    std::uint64_t afterFour = afterThree - smaller;
    keepPass(afterFour);
    // A run goes on while what is left stays larger than the smaller.
    const bool two = larger > 2 * smaller;
    const bool three = larger > 3 * smaller;
    const bool four = larger > 4 * smaller;
    const bool goesOn = larger > 5 * smaller;
    const std::uint64_t left = choose(four, afterFour, choose(three, afterThree, choose(two, afterTwo, afterOne)));
    pair = { choose(goesOn, left, smaller), choose(goesOn, smaller, left) };
    return 1U + static_cast<std::uint64_t>(two) + static_cast<std::uint64_t>(three) + static_cast<std::uint64_t>(four);
}

// a ⊖ b = a - b, for whole numbers 0 < b < a < 10^15
//
// ⊖ being the double subtraction: a and b are below 2^53, and so is their
// exact difference, a whole number, which a double holds exactly; the
// subtraction gives it, and the integer one gives the same. That is all this
// shows, which results are exact: each pass is still made, one subtraction.
//
// Up to `limit` passes; returns how many it made.
std::uint64_t subtractPlainWhole(PlainWholePair& pair, std::uint64_t limit) noexcept
{
    // Runs of more passes than this take the unrolled loop.
    constexpr std::uint64_t kLongRun = 8;
    std::uint64_t passes = 0;
    while (pair.larger != pair.smaller && limit - passes >= kLongRun) {
        // Above five times the smaller, the larger is still the larger after four
        // passes: the run goes on past the turn. Plain-digit numbers are below
        // 10^15, so five or eight times one stays far below 2^64.
        if (pair.larger > kLongRun * pair.smaller)
            passes += subtractLongRun(pair.larger, pair.smaller, 5 * pair.smaller, limit - passes);
        else
            passes += subtractShortRun(pair);
    }
    // Near the end of the budget, one pass at a time.
    for (; passes < limit && pair.larger != pair.smaller; ++passes) {
        pair.larger -= pair.smaller;
        if (pair.larger < pair.smaller)
            std::swap(pair.larger, pair.smaller);
    }
    return passes;
}

// Where `passes` passes of the loop leave two positive plain whole numbers,
// each in its own place. Counted with divisions, as countPasses counts them,
// and only for a run stopped partway, after its passes were made: the integer
// passes keep the pair larger first and forget which working value is which.
std::pair<std::uint64_t, std::uint64_t> plainWholeAfter(std::uint64_t first, std::uint64_t second,
                                                        std::uint64_t passes) noexcept
{
    while (passes > 0 && first != second) {
        std::uint64_t& larger = first > second ? first : second;
        const std::uint64_t smaller = std::min(first, second);
        // The larger loses the smaller while it stays the larger.
        const std::uint64_t run = std::min(passes, (larger - 1) / smaller);
        larger -= run * smaller;
        passes -= run;
    }
    return { first, second };
}

// The loop on two positive plain whole numbers, run on integers: the same
// passes, the same subtractions, the same result. False when stopped.
bool runPlainWhole(DynamicValue& first, DynamicValue& second, std::uint64_t x, std::uint64_t y,
                   PassCounter& counter) noexcept
{
    const std::uint64_t passesBefore = counter.count();
    PlainWholePair pair { std::max(x, y), std::min(x, y) };
    bool estimated = false;
    bool stopped = false;
    while (pair.larger != pair.smaller) {
        if (!counter.add(subtractPlainWhole(pair, counter.untilCheck()))) {
            stopped = true;
            break;
        }
        // A run long enough to show its progress learns how long it will be.
        if (!estimated && pair.larger != pair.smaller) {
            counter.expect(countPasses(pair.larger, pair.smaller));
            estimated = true;
        }
    }
    const auto [endFirst, endSecond]
        = stopped ? plainWholeAfter(x, y, counter.count() - passesBefore) : std::pair { pair.larger, pair.larger };
    // Values only shrink, so a changed number is a replaced working value.
    if (endFirst != x)
        first = DynamicValue(static_cast<double>(endFirst));
    if (endSecond != y)
        second = DynamicValue(static_cast<double>(endSecond));
    return !stopped;
}

// A working value as a number, during a run of passes on numbers.
struct WorkingNumber {
    double number = 0;
    double reading = 0;
    bool replaced = false;
};

// What a pass on numbers did, or why none was made; a run of passes ends with
// the result of its last.
enum class PassResult : std::uint8_t {
    Met, // no pass: the readings are equal
    Passed, // the greater took the difference, and the loop goes on
    PassedPlainWhole, // as Passed, and both are now positive plain whole numbers
    NotPositive, // no pass: the subtrahend reads as zero or negative
    TooFarApart, // no pass: the difference would be the minuend itself
    Stopped, // passes were made, then the stop token or the budget ended the run
};

// One pass: the greater takes the difference, unless that would never bring
// the two together.
inline PassResult pass(WorkingNumber& minuend, const WorkingNumber& subtrahend) noexcept
{
    const double difference = minuend.number - subtrahend.number;
    // Subtracting zero or a negative number never brings the two together.
    if (subtrahend.reading <= 0)
        return PassResult::NotPositive;
    // Nothing changed, so every later pass would be this one again.
    if (difference == minuend.number)
        return PassResult::TooFarApart;
    minuend = { difference, roundTo15Digits(difference), true };
    const bool whole = isPlainWhole(difference) && isPlainWhole(subtrahend.number) && subtrahend.number > 0;
    return whole ? PassResult::PassedPlainWhole : PassResult::Passed;
}

// Passes in which `minuend` loses `subtrahend`: a long run of them while the
// minuend is far the greater, else one. Counts them.
PassResult takePasses(WorkingNumber& minuend, const WorkingNumber& subtrahend, PassCounter& counter) noexcept
{
    // A long run makes four passes or none, which takes a minuend above about
    // five times the subtrahend; below that it is not worth setting one up.
    if (minuend.number > 5 * subtrahend.number) {
        if (auto run = SignificandRun::of(minuend.number, subtrahend.number)) {
            if (const std::uint64_t made = run->subtract(counter.untilCheck()); made > 0) {
                minuend = { run->minuend(), roundTo15Digits(run->minuend()), true };
                return counter.add(made) ? PassResult::Passed : PassResult::Stopped;
            }
        }
    }
    const PassResult result = pass(minuend, subtrahend);
    const bool passed = result == PassResult::Passed || result == PassResult::PassedPlainWhole;
    return passed && !counter.add(1) ? PassResult::Stopped : result;
}

struct NumberRun {
    PassResult last = PassResult::Met;
    const DynamicValue* subtrahend = nullptr; // that of the last pass
};

// Passes on two values that both convert, on plain doubles: no pass can fail
// its subtraction, and no text is needed until the run ends. It runs until the
// readings meet, a pass would never end the loop, the budget is spent, or both
// values can go on as integers.
NumberRun runNumbers(DynamicValue& first, DynamicValue& second, PassCounter& counter) noexcept
{
    WorkingNumber x { first.conversion().value, first.reading() };
    WorkingNumber y { second.conversion().value, second.reading() };
    NumberRun run { PassResult::Passed };
    bool secondGreater = false;
    while (run.last == PassResult::Passed && x.reading != y.reading) {
        secondGreater = y.reading > x.reading;
        run.last = secondGreater ? takePasses(y, x, counter) : takePasses(x, y, counter);
    }
    if (run.last == PassResult::Passed)
        run.last = PassResult::Met;
    if (x.replaced)
        first = DynamicValue(x.number);
    if (y.replaced)
        second = DynamicValue(y.number);
    run.subtrahend = secondGreater ? &first : &second;
    return run;
}

FindOutcome failure(FindStatus status, const PassCounter& counter, ValueOrigin origin = ValueOrigin::None) noexcept
{
    return { status, {}, counter.count(), origin };
}

// Working values start as the field texts and hold a number once replaced.
ValueOrigin originOf(const DynamicValue& value, const DynamicValue& first) noexcept
{
    if (value.holdsNumber())
        return ValueOrigin::Computed;
    return &value == &first ? ValueOrigin::TextOfA : ValueOrigin::TextOfB;
}

// A text that reads as zero or negative is the user's to mend; a computed
// difference gets there only through more digits than a reading keeps.
FindOutcome notPositive(const PassCounter& counter, ValueOrigin origin) noexcept
{
    if (origin == ValueOrigin::Computed)
        return failure(FindStatus::TooManyDigits, counter);
    return failure(FindStatus::NotPositive, counter, origin);
}

FindStatus statusOf(ConversionError error) noexcept
{
    return error == ConversionError::Overflow ? FindStatus::Overflow : FindStatus::TypeMismatch;
}

} // namespace

FindOutcome runFindAction(std::string_view textA, std::string_view textB, StopToken stop, FindProgress* progress,
                          std::uint64_t maxPasses) noexcept
{
    FindValues values { DynamicValue(textA), DynamicValue(textB) };
    return continueFindAction(values, std::move(stop), progress, maxPasses);
}

FindOutcome continueFindAction(FindValues& values, StopToken stop, FindProgress* progress,
                               std::uint64_t maxPasses) noexcept
{
    PassCounter counter(std::move(stop), progress, maxPasses);
    try {
        auto& [first, second] = values;
        while (first.reading() != second.reading()) {
            const auto plainWholeFirst = plainWhole(first);
            const auto plainWholeSecond = plainWhole(second);
            if (plainWholeFirst && plainWholeSecond) {
                if (!runPlainWhole(first, second, *plainWholeFirst, *plainWholeSecond, counter))
                    return failure(FindStatus::Stopped, counter);
                continue;
            }

            // This subtraction runs only to find which text, if any, the strict
            // conversion rejects, minuend first, as the first pass would; its
            // value is left to runNumbers, which makes that pass again on the
            // numbers and checks it.
            const bool secondGreater = second.reading() > first.reading();
            const Difference difference = subtract(secondGreater ? second : first, secondGreater ? first : second);
            if (!difference)
                return failure(statusOf(difference.error), counter, originOf(*difference.rejected, first));
            const NumberRun run = runNumbers(first, second, counter);
            if (run.last == PassResult::NotPositive)
                return notPositive(counter, originOf(*run.subtrahend, first));
            if (run.last == PassResult::TooFarApart)
                return failure(FindStatus::TooFarApart, counter);
            if (run.last == PassResult::Stopped)
                return failure(FindStatus::Stopped, counter);
        }
        return { FindStatus::Found, first.textForm(), counter.count(), originOf(first, first) };
    } catch (const std::bad_alloc&) {
        return failure(FindStatus::OutOfMemory, counter);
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
