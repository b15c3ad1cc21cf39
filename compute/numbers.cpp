#include "numbers.h"

#include "bitcast.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <compare>
#include <limits>
#include <optional>

namespace zolk {
namespace {

constexpr int kEnd = -1;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// What the reading drops wherever it stands.
constexpr std::string_view kDroppedBlanks = " \t\n";
// What the strict conversion allows around a number.
constexpr std::string_view kPadding = " \t";

bool isBlank(char c) noexcept
{
    return std::any_of(kDroppedBlanks.begin(), kDroppedBlanks.end(), [c](char blank) { return c == blank; });
}

// Integers of up to 15 digits are exact doubles (10^15 < 2^53).
constexpr std::size_t kExactDigits = 15;

// A decimal 0.DIGITS × 10^scale with a scale above this is at least 10^310,
// past the largest double (about 1.8 × 10^308): an overflow.
constexpr std::int64_t kOverflowScale = 310;
// With a scale below this it is under 10^-330, less than half the smallest
// subnormal (about 4.9 × 10^-324): it reads as zero.
constexpr std::int64_t kZeroScale = -330;

// Every power of ten up to 10^22 is an exact double.
constexpr int kMaxExactPower = 22;
constexpr std::array<double, kMaxExactPower + 1> kExactPowersOfTen
    = { 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };

// mantissa × 10^power, correctly rounded, for a mantissa below 2^53 and
// |power| <= 22: both are exact doubles, so one multiplication or division
// rounds once, as a reading of the digits would.
double exactlyScaled(std::uint64_t mantissa, int power) noexcept
{
    const auto exact = static_cast<double>(mantissa);
    const double ten = kExactPowersOfTen[static_cast<std::size_t>(power < 0 ? -power : power)];
    return power < 0 ? exact / ten : exact * ten;
}

bool isDigit(int c) noexcept
{
    return c >= '0' && c <= '9';
}

// The value of `c` as a digit of `radix` (8, 10 or 16), or -1.
int digitValue(int c, int radix) noexcept
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < radix ? value : -1;
}

// Steps through a text for the number grammar. A lenient cursor steps over
// blanks, tabs and line feeds wherever they stand, so that "1 2" is seen as
// "12"; a strict one sees every character.
class Cursor
{
public:
    Cursor(std::string_view text, bool dropBlanks) noexcept
        : m_text(text)
        , m_dropBlanks(dropBlanks)
    { }

    // The next character, as an unsigned char, or kEnd.
    int peek() noexcept
    {
        while (m_dropBlanks && m_pos < m_text.size() && isBlank(m_text[m_pos]))
            ++m_pos;
        return m_pos < m_text.size() ? static_cast<unsigned char>(m_text[m_pos]) : kEnd;
    }

    // Takes the character that peek() has just shown.
    void take() noexcept { m_end = ++m_pos; }

    // Takes the decimal digits that follow without a blank between them.
    std::string_view takeDigits() noexcept
    {
        peek();
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && isDigit(m_text[m_pos]))
            ++m_pos;
        if (m_pos > start)
            m_end = m_pos;
        return m_text.substr(start, m_pos - start);
    }

    // Just past the last character taken.
    std::size_t end() const noexcept { return m_end; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_dropBlanks;
};

struct Scan {
    double value = 0;
    std::size_t end = 0;
    bool hasDigits = false;
    bool overflow = false;
};

// The significant digits of a decimal number and where its point stands:
// the number is 0.DIGITS × 10^pointPosition. Beyond the first kKept digits only
// whether any of them is non-zero matters for rounding, so a text of any length
// fits in a fixed buffer.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): m_digits is filled as digits arrive
class DecimalDigits
{
public:
    void add(char digit, bool afterPoint) noexcept
    {
        if (m_count == 0 && digit == '0') {
            if (afterPoint)
                --m_pointPosition;
            return;
        }
        if (!afterPoint)
            ++m_pointPosition;
        if (m_count == kKept) {
            m_inexact = m_inexact || digit != '0';
            return;
        }
        m_digits[m_count++] = digit;
        if (m_count <= kExactDigits)
            m_leading = m_leading * 10 + static_cast<std::uint64_t>(digit - '0');
    }

    // The magnitude, times 10^exponent; sets `overflow` beyond the double range.
    double value(std::int64_t exponent, bool& overflow) const noexcept
    {
        if (m_count == 0)
            return 0;
        const std::int64_t scale = m_pointPosition + exponent;
        if (scale > kOverflowScale) {
            overflow = true;
            return kInfinity;
        }
        if (scale < kZeroScale)
            return 0;
        if (const auto exact = exactValue(scale))
            return *exact;
        // Rewritten as D.DDDD[1]e(scale-1) for the general parser; the
        // trailing 1 stands for the non-zero digits that were dropped.
        std::array<char, kKept + 32> buffer; // NOLINT(cppcoreguidelines-pro-type-member-init): written before read
        char* out = buffer.data();
        *out++ = m_digits[0];
        *out++ = '.';
        out = std::copy(m_digits.begin() + 1, m_digits.begin() + static_cast<std::ptrdiff_t>(m_count), out);
        if (m_inexact)
            *out++ = '1';
        *out++ = 'e';
        out = std::to_chars(out, buffer.data() + buffer.size(), scale - 1).ptr;
        // Correctly rounded whatever the number of digits: infinity past the
        // largest double, zero below half the smallest.
        double result = 0;
        fast_float::from_chars(buffer.data(), out, result);
        overflow = std::isinf(result);
        return result;
    }

private:
    // Few digits and a small power of ten are both exact doubles, and one
    // multiplication or division rounds correctly: the common case, without
    // the general parser.
    std::optional<double> exactValue(std::int64_t scale) const noexcept
    {
        const std::int64_t power = scale - static_cast<std::int64_t>(m_count);
        if (m_count > kExactDigits || power < -kMaxExactPower || power > kMaxExactPower)
            return std::nullopt;
        return exactlyScaled(m_leading, static_cast<int>(power));
    }

    // Enough for correct rounding: a double's exact decimal value needs at most 767.
    static constexpr std::size_t kKept = 800;
    // Only the first m_count are set: zeroing them all on every reading would
    // cost more than most readings.
    std::array<char, kKept> m_digits;
    std::size_t m_count = 0;
    std::uint64_t m_leading = 0; // the first kExactDigits digits as an integer
    std::int64_t m_pointPosition = 0;
    bool m_inexact = false;
};

// The significant digits of an unsigned hexadecimal or octal integer. More
// bits than a double can hold mean overflow, so the buffer is bounded.
class RadixDigits
{
public:
    explicit RadixDigits(int radix) noexcept
        : m_radix(radix)
    { }

    void add(int digit) noexcept
    {
        if (m_count == 0 && digit == 0)
            return;
        if (m_count < maxDigits())
            m_digits[m_count++] = static_cast<std::uint8_t>(digit);
        else
            m_overflow = true;
    }

    // The integer rounded to the nearest double, ties to even; infinity with
    // `overflow` set past the largest double.
    double value(bool& overflow) const noexcept
    {
        // The first 53 significant bits make the mantissa; the next one, and
        // whether any after it is set, decide the rounding.
        std::uint64_t mantissa = 0;
        int dropped = 0;
        bool roundBit = false;
        bool stickyBit = false;
        for (std::size_t i = 0; i < m_count; ++i) {
            for (std::size_t bit = bitsPerDigit(); bit-- > 0;) {
                const bool set = ((m_digits[i] >> bit) & 1U) != 0;
                if (mantissa < kFullMantissa) {
                    mantissa = (mantissa << 1U) | (set ? 1U : 0U);
                } else {
                    if (dropped == 0)
                        roundBit = set;
                    else
                        stickyBit = stickyBit || set;
                    ++dropped;
                }
            }
        }
        if (roundBit && (stickyBit || (mantissa & 1U) != 0))
            ++mantissa; // 2^53 at most, still exact
        const double result = std::ldexp(static_cast<double>(mantissa), dropped);
        overflow = m_overflow || std::isinf(result);
        if (overflow)
            return kInfinity;
        return result;
    }

private:
    // 2^1026 is well past the largest double (just under 2^1024).
    static constexpr std::size_t kMaxBits = 1026;
    // A mantissa at or above this has all of a double's 53 bits.
    static constexpr std::uint64_t kFullMantissa = std::uint64_t { 1 } << (std::numeric_limits<double>::digits - 1);

    std::size_t bitsPerDigit() const noexcept { return m_radix == 16 ? 4 : 3; }
    std::size_t maxDigits() const noexcept { return kMaxBits / bitsPerDigit(); }

    std::array<std::uint8_t, kMaxBits / 3> m_digits {};
    std::size_t m_count = 0;
    int m_radix;
    bool m_overflow = false;
};

Scan scanRadix(Cursor& cursor, int radix) noexcept
{
    RadixDigits digits(radix);
    Scan scan;
    for (int digit = digitValue(cursor.peek(), radix); digit >= 0; digit = digitValue(cursor.peek(), radix)) {
        digits.add(digit);
        cursor.take();
        scan.hasDigits = true;
    }
    scan.value = digits.value(scan.overflow);
    scan.end = cursor.end();
    return scan;
}

// An exponent (E or D, optional sign, digits), or 0 with the cursor unmoved
// when none follows. Its size saturates far beyond any double's range.
std::int64_t scanExponent(Cursor& cursor) noexcept
{
    constexpr std::int64_t kLimit = 1'000'000'000'000;
    Cursor trial = cursor;
    const int marker = trial.peek();
    if (marker != 'E' && marker != 'e' && marker != 'D' && marker != 'd')
        return 0;
    trial.take();
    const int sign = trial.peek();
    if (sign == '+' || sign == '-')
        trial.take();
    if (!isDigit(trial.peek()))
        return 0;
    std::int64_t exponent = 0;
    for (int c = trial.peek(); isDigit(c); c = trial.peek()) {
        exponent = std::min(exponent * 10 + (c - '0'), kLimit);
        trial.take();
    }
    cursor = trial;
    return sign == '-' ? -exponent : exponent;
}

Scan scanDecimal(Cursor& cursor) noexcept
{
    const int sign = cursor.peek();
    if (sign == '+' || sign == '-')
        cursor.take();
    DecimalDigits digits;
    bool hasDigits = false;
    bool afterPoint = false;
    for (;;) {
        for (std::string_view run = cursor.takeDigits(); !run.empty(); run = cursor.takeDigits()) {
            for (const char digit : run)
                digits.add(digit, afterPoint);
            hasDigits = true;
        }
        if (cursor.peek() != '.' || afterPoint)
            break;
        afterPoint = true;
        cursor.take();
    }
    if (!hasDigits)
        return {};
    Scan scan;
    scan.hasDigits = true;
    const double magnitude = digits.value(scanExponent(cursor), scan.overflow);
    scan.value = sign == '-' ? -magnitude : magnitude;
    scan.end = cursor.end();
    return scan;
}

Scan scanNumber(Cursor& cursor) noexcept
{
    if (cursor.peek() != '&')
        return scanDecimal(cursor);
    Cursor trial = cursor;
    trial.take();
    const int kind = trial.peek();
    const int radix = (kind == 'H' || kind == 'h') ? 16 : (kind == 'O' || kind == 'o') ? 8 : 0;
    if (radix == 0)
        return {};
    trial.take();
    return scanRadix(trial, radix);
}

// The strict conversion of a text of `size` characters that `scan` has read.
Conversion conversionOf(const Scan& scan, std::size_t size) noexcept
{
    if (!scan.hasDigits || scan.end != size)
        return { 0, ConversionError::TypeMismatch };
    if (scan.overflow)
        return { 0, ConversionError::Overflow };
    return { scan.value, ConversionError::None };
}

// A text of nothing but a few digits, the most common field text, as the
// exact integer it is, without the general scan.
std::optional<double> plainDigits(std::string_view text) noexcept
{
    if (text.empty() || text.size() > kExactDigits)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return static_cast<double>(value);
}

// Wide enough for a 53-bit mantissa times 10^22, and for one shifted up to 2^127.
__extension__ typedef unsigned __int128 UInt128; // NOLINT(modernize-use-using): __extension__ takes no alias

constexpr std::array<UInt128, kMaxExactPower + 1> kWidePowersOfTen = [] {
    std::array<UInt128, kMaxExactPower + 1> powers {};
    UInt128 power = 1;
    for (UInt128& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// The significant digits of the text form make an integer in [10^14, 10^15).
constexpr auto kSmallestDigits = static_cast<std::uint64_t>(kWidePowersOfTen[kSignificantDigits - 1]);
constexpr auto kPastDigits = static_cast<std::uint64_t>(kWidePowersOfTen[kSignificantDigits]);

// x × 10^power for x = mantissa × 2^exponent, cut into its integer part and
// where the rest stands against one half.
struct Scaled {
    UInt128 whole = 0;
    std::strong_ordering restAgainstHalf = std::strong_ordering::equal;

    // Rounded to an integer, ties to even, as printf rounds the exact value.
    [[nodiscard]] std::uint64_t rounded() const noexcept
    {
        const bool up = restAgainstHalf == std::strong_ordering::greater
            || (restAgainstHalf == std::strong_ordering::equal && (whole & 1U) != 0);
        return static_cast<std::uint64_t>(whole) + (up ? 1U : 0U);
    }
};

// Whether x × 10^power is exact in 128 bits for x = mantissa × 2^exponent.
// Scaling up needs a negative exponent (x < 10^15 < 2^53) that the shift can
// take; the product stays below 2^127. Scaling down needs x below 2^128 (an
// exponent of at most 74); the divisor stays below 2^77.
bool fitsIn128Bits(int exponent, int power) noexcept
{
    return power >= 0 ? exponent < 0 && exponent >= -127 : exponent <= 74;
}

// x × 10^power, for power >= 0: one multiplication and a shift, the common case.
[[gnu::always_inline]] inline Scaled scaledUp(std::uint64_t mantissa, int exponent, int power) noexcept
{
    const auto shift = static_cast<unsigned>(-exponent);
    const UInt128 product = mantissa * kWidePowersOfTen[static_cast<std::size_t>(power)];
    const UInt128 whole = product >> shift;
    const UInt128 rest = product - (whole << shift);
    return { whole, rest <=> (UInt128 { 1 } << (shift - 1)) };
}

// x ÷ 10^-power, for power < 0: a 128-bit division, for magnitudes of 10^15 on.
[[gnu::noinline]] Scaled scaledDown(std::uint64_t mantissa, int exponent, int power) noexcept
{
    const UInt128 numerator = UInt128 { mantissa } << static_cast<unsigned>(std::max(exponent, 0));
    const UInt128 divisor = kWidePowersOfTen[static_cast<std::size_t>(-power)]
        << static_cast<unsigned>(std::max(-exponent, 0));
    const UInt128 whole = numerator / divisor;
    const UInt128 rest = numerator - whole * divisor;
    return { whole, 2 * rest <=> divisor };
}

// x × 10^power, exact, where fitsIn128Bits(exponent, power) and |power| <= 22.
[[gnu::always_inline]] inline Scaled scaled(std::uint64_t mantissa, int exponent, int power) noexcept
{
    return power >= 0 ? scaledUp(mantissa, exponent, power) : scaledDown(mantissa, exponent, power);
}

// The 15-digit rounding of a positive x by integer arithmetic, where its
// digits times 10^-power convert back exactly (|power| <= 22); nothing for
// subnormals, infinities, NaN and magnitudes outside about 1e-8 to 1e37.
std::optional<double> roundedExactly(double x) noexcept
{
    constexpr int kFractionBits = std::numeric_limits<double>::digits - 1;
    constexpr std::uint64_t kImplicitBit = std::uint64_t { 1 } << kFractionBits;
    const auto bits = bitCast<std::uint64_t>(x);
    const auto biased = static_cast<int>(bits >> kFractionBits);
    // The biased exponent of subnormals and zero, and that of infinities and NaN.
    constexpr int kSubnormal = 0;
    constexpr int kNotFinite = 0x7ff;
    if (biased == kSubnormal || biased == kNotFinite)
        return std::nullopt;
    const std::uint64_t mantissa = (bits & (kImplicitBit - 1)) | kImplicitBit;
    const int log2 = biased - std::numeric_limits<double>::max_exponent + 1;
    const int exponent = log2 - kFractionBits;
    // floor(log2 × log10(2)), 78913 / 2^18 being log10(2) closely enough for
    // any double: the decimal exponent of x, or one less.
    int power = kSignificantDigits - 1 - ((log2 * 78913) >> 18);
    const auto decidable
        = [exponent](int p) { return p >= -kMaxExactPower && p <= kMaxExactPower && fitsIn128Bits(exponent, p); };
    if (!decidable(power))
        return std::nullopt;
    Scaled digits = scaled(mantissa, exponent, power);
    if (digits.whole >= kPastDigits) {
        if (!decidable(--power))
            return std::nullopt;
        digits = scaled(mantissa, exponent, power);
    }
    if (digits.whole < kSmallestDigits || digits.whole >= kPastDigits)
        return std::nullopt;
    // 10^15 after rounding up is still exact, and reads back as well.
    return exactlyScaled(digits.rounded(), -power);
}

// What the text form reads back as, through the text: for what integer
// arithmetic leaves undecided. Kept out of line, so that the common case
// needs no buffer.
[[gnu::noinline]] double readBack(double value) noexcept
{
    return readLeadingNumber(formatNumber(value).view()).value;
}

} // namespace

Reading readLeadingNumber(std::string_view text) noexcept
{
    Cursor cursor(text, true);
    const Scan scan = scanNumber(cursor);
    return { scan.value, scan.end };
}

Conversion convertStrict(std::string_view text) noexcept
{
    const std::size_t first = text.find_first_not_of(kPadding);
    if (first == std::string_view::npos)
        return { 0, ConversionError::TypeMismatch };
    const std::string_view number = text.substr(first, text.find_last_not_of(kPadding) + 1 - first);
    Cursor cursor(number, false);
    return conversionOf(scanNumber(cursor), number.size());
}

ReadAndConvert readAndConvert(std::string_view text) noexcept
{
    if (const auto whole = plainDigits(text))
        return { { *whole, text.size() }, { *whole, ConversionError::None } };
    Cursor cursor(text, true);
    const Scan scan = scanNumber(cursor);
    const Reading reading { scan.value, scan.end };
    // Without blanks the strict scan would see the very same characters.
    if (std::none_of(text.begin(), text.end(), isBlank))
        return { reading, conversionOf(scan, text.size()) };
    return { reading, convertStrict(text) };
}

// fmt throws only for a format string it cannot parse, and this one is
// checked when compiled.
// NOLINTNEXTLINE(bugprone-exception-escape)
NumberText formatNumber(double value) noexcept
{
    NumberText text;
    char* const first = text.chars.data();
    const char* end = nullptr;
    if (isPlainWhole(value)) {
        // Through an integer, which also turns -0 into "0".
        end = std::to_chars(first, first + text.chars.size(), static_cast<std::int64_t>(value)).ptr;
    } else {
        // fmt is locale-free unless asked otherwise, and its G writes the
        // exponent and infinity in capitals, as printf's does.
        end = fmt::format_to_n(first, text.chars.size(), "{:.{}G}", value, kSignificantDigits).out;
    }
    text.size = static_cast<std::uint8_t>(end - first);
    return text;
}

double roundTo15Digits(double value) noexcept
{
    if (isPlainWhole(value))
        return value + 0.0; // -0 renders as "0"
    if (const auto rounded = roundedExactly(std::fabs(value)))
        return std::copysign(*rounded, value);
    return readBack(value);
}

} // namespace zolk
