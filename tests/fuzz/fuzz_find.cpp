// Two fuzzed texts through the find action, with a budget of passes: it
// returns a result or a failure and never crashes, and the plainly written
// loop agrees with whatever it returns, down to the working values a stopped
// run leaves.
//
// The first byte chooses the budget, the second says how many of the
// following bytes make the text of a, and the rest is the text of b.
#include "findaction.h"
#include "fuzzcheck.h"
#include "naivefind.h"
#include "numbers.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <numeric>

using namespace zolk;

namespace {

// Passes a run may make, by the first byte. A wrong pass shows in the values
// it leaves, so short budgets that stop inside runs find as much as long ones
// that end; and the plain loop, which renders and reads both values on every
// pass, costs a few of them where a long run would cost thousands.
constexpr std::uint64_t kBudgets[] = { 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 16, 20, 24, 32, 48, 64 };

// A positive plain whole number (integral, below 1e15: it renders as its
// plain digits), or 0. Such numbers and every difference of them read back
// exactly, so the loop must end on their gcd.
std::uint64_t plainWhole(std::string_view text)
{
    const Conversion number = convertStrict(text);
    const bool plain = number && number.value >= 1 && number.value < 1e15 && number.value == std::trunc(number.value);
    return plain ? static_cast<std::uint64_t>(number.value) : 0;
}

void checkFound(std::string_view textA, std::string_view textB, const FindOutcome& outcome)
{
    fuzz::require((outcome.origin == ValueOrigin::TextOfA) == (outcome.text == textA),
                  "a result is a's own text exactly when it says so");
    if (outcome.passes == 0) {
        fuzz::require(outcome.text == textA, "with equal readings the result is a's own text");
        fuzz::require(readLeadingNumber(textA).value == readLeadingNumber(textB).value,
                      "no pass only when the readings are equal");
        return;
    }
    // After passes the result is positive: a's own text when a was only ever
    // subtracted, or else a computed value in the text form.
    const Reading result = readLeadingNumber(outcome.text);
    fuzz::require(result.value > 0, "a result after passes is positive");
    if (outcome.text != textA) {
        fuzz::require(result.end == outcome.text.size(), "a computed result is one number");
        fuzz::require(formatNumber(result.value).view() == outcome.text, "a computed result is in the text form");
    }

    const std::uint64_t wholeA = plainWhole(textA);
    const std::uint64_t wholeB = plainWhole(textB);
    if (wholeA != 0 && wholeB != 0)
        fuzz::require(result.value == static_cast<double>(std::gcd(wholeA, wholeB)), "whole numbers give their gcd");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint64_t budget = kBudgets[data[0] % std::size(kBudgets)];
    const std::string_view rest = fuzz::asText(data + 2, size - 2);
    const std::string_view textA = rest.substr(0, data[1]);
    const std::string_view textB = rest.substr(textA.size());

    FindProgress progress;
    const testsupport::NaiveCheck check = testsupport::checkAgainstNaive(textA, textB, budget, &progress);
    const FindOutcome& outcome = check.outcome;

    fuzz::require(outcome.passes <= budget, "the action keeps to its budget");
    fuzz::require(progress.passes.load() == outcome.passes, "the published progress is the final count");
    fuzz::require((outcome.status == FindStatus::Stopped) == (outcome.passes == budget),
                  "the action stops exactly when its budget runs out");
    fuzz::require(outcome.status != FindStatus::OutOfMemory, "short texts never run out of memory");

    if (outcome.status == FindStatus::Found)
        checkFound(textA, textB, outcome);
    if (outcome.status == FindStatus::TypeMismatch || outcome.status == FindStatus::Overflow)
        fuzz::require(outcome.origin == ValueOrigin::TextOfA || outcome.origin == ValueOrigin::TextOfB,
                      "only a text is ever rejected: a computed value is a number already");
    fuzz::require((outcome.origin == ValueOrigin::None)
                      == (outcome.status == FindStatus::Stopped || outcome.status == FindStatus::TooFarApart
                          || outcome.status == FindStatus::TooManyDigits),
                  "a result or a failure on one value names it, and nothing else names one");

    if (!check.disagreement.empty())
        std::fprintf(stderr, "%s", check.disagreement.c_str());
    fuzz::require(check.disagreement.empty(), "the plain loop ends the same way, with the same working values");
    return 0;
}
