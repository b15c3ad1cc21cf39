// Any double: the 15-digit rounding computed without text is, bit for bit,
// the number that its text form reads back as.
//
// Eight bytes or fewer are the double's bits, padded with zeros. A longer
// input starts with a byte that picks a kind of double that random bits seldom
// reach, made from the eight bytes after it.
#include "bitcast.h"
#include "fuzzcheck.h"
#include "numbers.h"
#include "referencenumbers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

using namespace zolk;
using testsupport::pow10;

namespace {

constexpr std::uint64_t kSignBit = std::uint64_t { 1 } << 63;
constexpr std::uint64_t kFractionMask = (std::uint64_t { 1 } << 52) - 1;

// Exactly halfway between two 15-digit decimals: j + c / 2^(p+1) with c odd
// and j of 15 - p digits is a tie at the 16th digit (p from 0 to 7); for p
// from -3 to -1, n × 10^-p + 5 × 10^(-p-1) with n of 15 digits (a tie where
// the double holds it exactly).
double tie(std::uint64_t word)
{
    const int p = static_cast<int>(word % 11) - 3;
    word /= 11;
    if (p < 0) {
        const std::uint64_t n = pow10(14) + word % (9 * pow10(14));
        return static_cast<double>(n * pow10(-p) + 5 * pow10(-p - 1));
    }
    const std::uint64_t c = 2 * (word % (std::uint64_t { 1 } << p)) + 1;
    word >>= p;
    const std::uint64_t smallest = pow10(14 - p);
    const std::uint64_t j = smallest + word % (9 * smallest);
    return static_cast<double>(j) + static_cast<double>(c) / static_cast<double>(std::uint64_t { 2 } << p);
}

// Up to 8 ulps either side of the double nearest a power of ten, 1e-308 to 1e308.
double nearPowerOfTen(std::uint64_t word)
{
    std::array<char, 16> text {};
    std::snprintf(text.data(), text.size(), "1e%d", static_cast<int>(word % 617) - 308);
    const auto bits = bitCast<std::uint64_t>(std::strtod(text.data(), nullptr));
    const auto offset = static_cast<std::int64_t>((word >> 10) % 17) - 8;
    return bitCast<double>(bits + static_cast<std::uint64_t>(offset));
}

double made(std::uint8_t kind, std::uint64_t word)
{
    const std::uint64_t sign = word & kSignBit;
    switch (kind % 6) {
    case 1:
        return sign != 0 ? -tie(word & ~kSignBit) : tie(word);
    case 2:
        return nearPowerOfTen(word);
    case 3:
        return bitCast<double>(sign | (word & kFractionMask)); // subnormal or zero
    case 4: // within 2^24 ulps of the largest double
        return bitCast<double>(sign | (bitCast<std::uint64_t>(std::numeric_limits<double>::max()) - (word & 0xffffff)));
    case 5:
        return sign != 0 ? -0.0 : 0.0;
    default:
        return bitCast<double>(word);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint64_t word = 0;
    const bool targeted = size > sizeof word;
    std::memcpy(&word, targeted ? data + 1 : data, std::min(size, sizeof word));
    const double value = targeted ? made(data[0], word) : bitCast<double>(word);

    const double expected = testsupport::readBack(value);
    const double rounded = roundTo15Digits(value);
    if (bitCast<std::uint64_t>(rounded) != bitCast<std::uint64_t>(expected)) {
        std::fprintf(stderr, "%.17g: %.17g, but its text form %s reads as %.17g\n", value, rounded,
                     std::string(formatNumber(value).view()).c_str(), expected);
        fuzz::require(false, "the rounding without text reads like the text form");
    }
    return 0;
}
