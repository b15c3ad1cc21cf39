/*
 * Tests the number routines of numbers.h. readLeadingNumber returns a Reading with the value a
 * text begins with and where that number ends. convertStrict returns a Conversion that must
 * succeed only for a single number padded at most by blanks and tabs, and otherwise carries a
 * ConversionError. The tests also cover formatNumber, roundTo15Digits and readAndConvert. Each
 * routine is checked first against the examples its header comment lists, through
 * checkEachExample, then against tables of edge cases, then against random inputs compared with
 * std::strtod or the referencenumbers.h helpers.
 */
#include "bitcast.h"
#include "headerexamples.h"
#include "numbers.h"
#include "referencenumbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace zolk;
using zolk::testsupport::checkEachExample;
using zolk::testsupport::HeaderExample;
using zolk::testsupport::pow10;
using zolk::testsupport::printedByLibrary;
using zolk::testsupport::readBack;
using zolk::testsupport::roundedByLibrary;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The C library's reading, correctly rounded, in the "C" locale a test runs in.
double parseDouble(const std::string& text)
{
    // strtod reads as much as it can, so the text counts as a number only when end lands on the
    // terminator. An empty text is refused explicitly. The failure is non-fatal, so the value
    // strtod produced is still returned. strtod also reads "0x" hexadecimal, which
    // readsHexadecimalAsTheCLibraryDoes relies on.
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    EXPECT_TRUE(!text.empty() && end == text.c_str() + text.size()) << "not a number: " << text;
    return value;
}

// --- the header comments' own examples -----------------------------------

TEST(HeaderExamples, readLeadingNumber)
{
    // The count must equal the number of examples numbers.h lists. Each result goes through
    // strtod, so the header may write the expected value in any form strtod reads.
    checkEachExample("numbers.h", "readLeadingNumber", 26U, 1U, 1U, [](const HeaderExample& example) {
        EXPECT_EQ(readLeadingNumber(example.arguments[0]).value, parseDouble(example.results[0]));
    });
}

// The failures as the examples name them.
const std::pair<const char*, ConversionError> kConversionErrors[] = {
    { "TypeMismatch", ConversionError::TypeMismatch },
    { "Overflow", ConversionError::Overflow },
};

TEST(HeaderExamples, convertStrict)
{
    checkEachExample("numbers.h", "convertStrict", 18U, 1U, 1U, [](const HeaderExample& example) {
        const Conversion conversion = convertStrict(example.arguments[0]);
        const auto error = std::find_if(std::begin(kConversionErrors), std::end(kConversionErrors),
                                        [&](const auto& named) { return example.results[0] == named.first; });
        // A result matching no error name must come from a successful conversion, with the value
        // strtod reads from the result text.
        if (error != std::end(kConversionErrors)) {
            EXPECT_EQ(conversion.error, error->second);
        } else {
            EXPECT_TRUE(conversion);
            EXPECT_EQ(conversion.value, parseDouble(example.results[0]));
        }
    });
}

TEST(HeaderExamples, formatNumber)
{
    checkEachExample("numbers.h", "formatNumber", 11U, 1U, 1U, [](const HeaderExample& example) {
        // The argument goes through strtod, so the header may write it in exponent form or as
        // plain digits. formatNumber's text is compared byte for byte.
        EXPECT_EQ(formatNumber(parseDouble(example.arguments[0])).view(), example.results[0]);
    });
}

// --- leading-number reading -----------------------------------------------

struct ReadingRow {
    const char* name;
    const char* text;
    double value;
    // The number of bytes the reading consumed, counting blanks inside the number.
    std::size_t end;
};

TEST(ReadLeadingNumber, readsTheNumberTheTextBeginsWith)
{
    // These rows pin down what the reading does. It skips blanks, tabs and line feeds before and
    // inside a number, but counts them in end only when more of the number follows: "\t\n1\n2 "
    // reads as 12 with end 5, leaving the last blank. An unfinished part is dropped, so "1Ex" ends
    // at 1, without the E. "&H" with no digit still consumes two bytes and gives 0, while "&X1"
    // consumes nothing. A no-break space counts as no blank.
    const ReadingRow rows[] = {
        { "digits", "12", 12, 2 },
        { "leading blanks", "  12", 12, 4 },
        { "tabs and line feeds", "\t\n1\n2 ", 12, 5 },
        { "a blank between digits", "1 2", 12, 3 },
        { "a blank after the sign", "- 4", -4, 3 },
        { "blanks everywhere", "1 . 5 e 1", 15, 9 },
        { "letters after", "12abc", 12, 2 },
        { "a word after", "12 abc", 12, 2 },
        { "a decimal comma", "2,5", 2, 1 },
        { "a carriage return after", "12\r", 12, 2 },
        { "two full stops", "1.5.5", 1.5, 3 },
        { "a trailing full stop", "5.", 5, 2 },
        { "a leading full stop", ".5", 0.5, 2 },
        { "minus, full stop", "-.5", -0.5, 3 },
        { "a plus sign", "+7", 7, 2 },
        { "an exponent", "1E2", 100, 3 },
        { "a signed exponent", "1e+2", 100, 4 },
        { "a D exponent", "1D-2", 0.01, 4 },
        { "a letter after the exponent", "1e2x", 100, 3 },
        { "an exponent without digits", "1Ex", 1, 1 },
        { "an exponent's sign without digits", "1E-", 1, 1 },
        { "a blank in the exponent", "1E+ 2", 100, 5 },
        { "leading zeros", "00012", 12, 5 },
        { "zero with decimals", "0.000", 0, 5 },
        { "minus zero", "-0", 0, 2 },
        { "hexadecimal", "&HFF", 255, 4 },
        { "hexadecimal in lower case", "&hff", 255, 4 },
        { "blanks in hexadecimal", "&H 1 0", 16, 6 },
        { "a letter after hexadecimal", "&HFFg", 255, 4 },
        { "octal", "&O777", 511, 5 },
        { "an 8 after octal", "&o78", 7, 3 },
        { "&H alone", "&H", 0, 2 },
        { "&H and no digit", "&Hx", 0, 2 },
        { "&X", "&X1", 0, 0 },
        { "an ampersand alone", "&", 0, 0 },
        { "empty", "", 0, 0 },
        { "blanks only", "   ", 0, 0 },
        { "a word", "abc", 0, 0 },
        { "the field's own text", "ZOLK 1", 0, 0 },
        { "two signs", "+-5", 0, 0 },
        { "two minus signs", "--5", 0, 0 },
        { "a full stop alone", ".", 0, 0 },
        { "minus, full stop, exponent", "-.e5", 0, 0 },
        { "a no-break space first",
          "\xc2\xa0"
          "12",
          0, 0 },
        { "a no-break space between digits", "1\u00a0000", 1, 1 },
        { "the largest double", "1.7976931348623157E308", 1.7976931348623157e308, 22 },
        { "the smallest double", "4.9406564584124654E-324", 4.9406564584124654e-324, 23 },
        { "beyond the range", "1E309", kInf, 5 },
        { "beyond the range, negative", "-1E309", -kInf, 6 },
        { "below the range", "1E-400", 0, 6 },
        { "a huge exponent", "1E99999999999999999999999", kInf, 25 },
        { "zero with a huge exponent", "0E99999999999999999999999", 0, 25 },
    };
    for (const auto& row : rows) {
        const Reading reading = readLeadingNumber(row.text);
        // Doubles are compared exactly, and -0 equals 0, so the sign of zero is checked separately
        // in keepsTheSignOfZero.
        EXPECT_EQ(reading.value, row.value) << row.name;
        EXPECT_EQ(reading.end, row.end) << row.name;
    }
}

TEST(ReadLeadingNumber, keepsTheSignOfZero)
{
    // signbit tells -0 from 0, and an underflow from a negative text must also keep its minus
    // sign.
    EXPECT_TRUE(std::signbit(readLeadingNumber("-0").value));
    EXPECT_TRUE(std::signbit(readLeadingNumber("-1E-400").value));
}

TEST(ReadLeadingNumber, roundsLongDecimalsCorrectly)
{
    // strtod on the plain text is correctly rounded, to infinity or zero out
    // of range; the reading must agree however many digits there are,
    // including past the digits it keeps.
    std::mt19937_64 random(42);
    // Each text is 1 to 1200 random digits with a full stop inserted before one of them. It may
    // start with the stop but never ends with it. Half the texts also get an exponent from -350 to
    // 349.
    for (int i = 0; i < 2000; ++i) {
        std::string text(1 + random() % 1200, '0');
        std::generate(text.begin(), text.end(), [&] { return static_cast<char>('0' + random() % 10); });
        text.insert(random() % text.size(), ".");
        if (random() % 2 == 0)
            text += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
        // parseDouble sees the same text, so a difference in even the last bit fails.
        EXPECT_EQ(readLeadingNumber(text).value, parseDouble(text)) << text;
    }
}

TEST(ReadLeadingNumber, roundsRightAtHalfwayWithDigitsFarBeyond)
{
    // 2^53 + 1 is halfway between two doubles: a non-zero digit a thousand
    // places on decides that it rounds up.
    const std::string halfway = "9007199254740993";
    // With nothing after it, this text is exactly halfway between 2^53 and 2^53 + 2, and the tie
    // goes to the even 2^53.
    EXPECT_EQ(readLeadingNumber(halfway).value, 9007199254740992.0);
    EXPECT_EQ(readLeadingNumber(halfway + "." + std::string(1000, '0') + "1").value, 9007199254740994.0);
}

TEST(ReadLeadingNumber, readsLongHexadecimalAndOctalExactly)
{
    // Forty F digits are 2^160 - 1, which needs 160 bits and rounds up to 2^160, the same double
    // as 1 followed by forty zeros. A 1 followed by a hundred octal zeros is 8^100 = 2^300.
    EXPECT_EQ(readLeadingNumber("&H" + std::string(40, 'F')).value, std::ldexp(1.0, 160));
    EXPECT_EQ(readLeadingNumber("&H1" + std::string(40, '0')).value, std::ldexp(1.0, 160));
    EXPECT_EQ(readLeadingNumber("&O1" + std::string(100, '0')).value, std::ldexp(1.0, 300));
    // Leading zeros add nothing to the value, however many there are.
    EXPECT_EQ(readLeadingNumber("&H0000000000000000000000000000000000000000000001").value, 1);
    // 2^53 + 1 rounds to even.
    EXPECT_EQ(readLeadingNumber("&H20000000000001").value, 9007199254740992.0);
    // 16^256 = 2^1024 and 8^400 = 2^1200 are both past the largest double, so both read as
    // infinity.
    EXPECT_EQ(readLeadingNumber("&H1" + std::string(256, '0')).value, kInf);
    EXPECT_EQ(readLeadingNumber("&O1" + std::string(400, '0')).value, kInf);
}

TEST(ReadLeadingNumber, roundsLongHexadecimalToNearestEven)
{
    const double twoTo56 = std::ldexp(1.0, 56); // its doubles lie 16 apart
    const std::string top(242, '0'); // 16^242 = 2^968
    // Doubles between 2^53 and 2^54 lie 2 apart. So 2^53 + 3 sits halfway between 2^53 + 2 and
    // 2^53 + 4, and it goes to the one with the even significand, 2^53 + 4. end counts the two
    // bytes of &H or &O plus every digit.
    const ReadingRow rows[] = {
        { "2^53 + 3, halfway, up to even", "&H20000000000003", 9007199254740996.0, 16 },
        { "2^53 + 5, halfway, down to even", "&H20000000000005", 9007199254740996.0, 16 },
        { "2^56 + 8, halfway, down to even", "&H100000000000008", twoTo56, 17 },
        { "2^56 + 9, past halfway by a low bit", "&H100000000000009", twoTo56 + 16, 17 },
        { "2^56 + 23, short of halfway", "&H100000000000017", twoTo56 + 16, 17 },
        { "2^56 + 24, halfway, up to even", "&H100000000000018", twoTo56 + 32, 17 },
        { "2^54 + 1 in octal", "&O1000000000000000001", std::ldexp(1.0, 54), 21 },
        { "2^54 + 3 in octal", "&O1000000000000000003", std::ldexp(1.0, 54) + 4, 21 },
    };
    for (const auto& row : rows) {
        const Reading reading = readLeadingNumber(row.text);
        EXPECT_EQ(reading.value, row.value) << row.name;
        EXPECT_EQ(reading.end, row.end) << row.name;
    }
    // Around the largest double, (2^53 - 1) × 2^971: halfway to 2^1024 rounds
    // to even, which is past the range.
    const double largest = std::numeric_limits<double>::max();
    // FFFFFFFFFFFFF8 is (2^53 - 1) × 8, and the 242 zeros multiply it by 2^968, giving exactly the
    // largest double. FB followed by F digits stays below the halfway point FC000…, so it rounds
    // down to that same double. FC followed by zeros is exactly halfway to 2^1024 and ties to the
    // even side, which is past the range.
    EXPECT_EQ(readLeadingNumber("&HFFFFFFFFFFFFF8" + top).value, largest);
    EXPECT_EQ(readLeadingNumber("&HFFFFFFFFFFFFFB" + std::string(242, 'F')).value, largest);
    EXPECT_EQ(readLeadingNumber("&HFFFFFFFFFFFFFC" + top).value, kInf);
    EXPECT_EQ(convertStrict("&HFFFFFFFFFFFFFC" + top).error, ConversionError::Overflow);
    EXPECT_TRUE(convertStrict("&HFFFFFFFFFFFFFB" + std::string(242, 'F')));
}

TEST(ReadLeadingNumber, readsHexadecimalAsTheCLibraryDoes)
{
    // strtod reads hexadecimal too, correctly rounded, to infinity past the range.
    std::mt19937_64 random(47);
    for (int i = 0; i < 5000; ++i) {
        // Each text has 1 to 270 digits, up to 1080 bits, which is enough to run past the double
        // range.
        std::string digits(1 + random() % 270, '0');
        std::generate(digits.begin(), digits.end(), [&] { return "0123456789abcdef"[random() % 16]; });
        // Runs of zeros and of f make halfway cases and carries common.
        if (i % 3 == 0)
            std::fill(digits.begin() + static_cast<std::ptrdiff_t>(random() % digits.size()), digits.end(),
                      i % 2 == 0 ? '0' : 'f');
        // The same digits are given to strtod with C's "0x" prefix, so the C library serves as the
        // reference for rounding and overflow.
        EXPECT_EQ(readLeadingNumber("&H" + digits).value, parseDouble("0x" + digits)) << digits;
    }
}

TEST(ReadLeadingNumber, readsAMegabyteOfDigits)
{
    // Each text is 2^20 bytes long. All nines overflow to infinity, a 1 after that many zeros past
    // the full stop underflows to 0, and the letters hold no number at all.
    EXPECT_EQ(readLeadingNumber(std::string(1 << 20, '9')).value, kInf);
    EXPECT_EQ(readLeadingNumber("0." + std::string(1 << 20, '0') + "1").value, 0);
    EXPECT_EQ(readLeadingNumber(std::string(1 << 20, 'x')).value, 0);
}

// --- strict conversion --------------------------------------------------

struct ConversionRow {
    const char* name;
    const char* text;
    double value;
};

// Padding of blanks and tabs is allowed on either side, and D or d may mark the exponent. An
// underflow such as 1E-400 is accepted as 0 rather than reported as an error.
TEST(ConvertStrict, acceptsOneNumberWithPadding)
{
    const ConversionRow rows[] = {
        { "digits", "12", 12 },
        { "a leading blank", " 12", 12 },
        { "a trailing blank", "12 ", 12 },
        { "tabs around", "\t12\t", 12 },
        { "minus", "-4", -4 },
        { "plus", "+4", 4 },
        { "a leading zero", "012", 12 },
        { "a zero decimal", "12.0", 12 },
        { "a leading full stop", ".5", 0.5 },
        { "a trailing full stop", "5.", 5 },
        { "an exponent", "1E2", 100 },
        { "a negative exponent", "1e-2", 0.01 },
        { "a D exponent", "1D2", 100 },
        { "a signed d exponent", "1d+2", 100 },
        { "hexadecimal", "&HFF", 255 },
        { "hexadecimal in lower case", "&hff", 255 },
        { "octal", "&O17", 15 },
        { "octal in lower case", "&o17", 15 },
        { "below the range", "1E-400", 0 },
        { "the largest double", "1.7976931348623157E308", 1.7976931348623157e308 },
    };
    for (const auto& row : rows) {
        const Conversion conversion = convertStrict(row.text);
        EXPECT_TRUE(conversion) << row.name;
        EXPECT_EQ(conversion.value, row.value) << row.name;
    }
}

struct RefusedRow {
    const char* name;
    const char* text;
};

// Every text here must give TypeMismatch, including some the reading accepts in part. "- 4" and "1
// 2" read as numbers but have blanks inside. A line feed or carriage return does not count as
// padding. "inf", "nan" and "0x10" are read by strtod but are refused here.
TEST(ConvertStrict, rejectsWhatIsNotOneNumber)
{
    const RefusedRow rows[] = {
        { "empty", "" },
        { "a blank", " " },
        { "a tab", "\t" },
        { "a word", "abc" },
        { "letters after", "12abc" },
        { "letters before", "abc12" },
        { "a blank between digits", "1 2" },
        { "a blank after the sign", "- 4" },
        { "a decimal comma", "2,5" },
        { "two full stops", "1.2.3" },
        { "a line feed after", "12\n" },
        { "a line feed before", "\n12" },
        { "a carriage return after", "12\r" },
        { "an exponent without digits", "1E" },
        { "an exponent's sign without digits", "1E+" },
        { "a decimal exponent", "1E2.5" },
        { "a full stop alone", "." },
        { "a minus alone", "-" },
        { "a plus alone", "+" },
        { "two signs", "+-1" },
        { "&H alone", "&H" },
        { "&O alone", "&O" },
        { "a G in hexadecimal", "&HG" },
        { "an 8 in octal", "&O8" },
        { "&X", "&X1" },
        { "a blank after the ampersand", "& H1" },
        { "a blank in hexadecimal", "&H 1" },
        { "minus hexadecimal", "-&H1" },
        { "C's hexadecimal", "0x10" },
        { "a thousands comma", "1,000" },
        { "a thousands blank", "1 000" },
        { "a thousands no-break space", "1\u00a0000" },
        { "a currency before", "€5" },
        { "a currency after", "5€" },
        { "the field's own text", "ZOLK 1" },
        { "inf", "inf" },
        { "nan", "nan" },
    };
    for (const RefusedRow& row : rows)
        EXPECT_EQ(convertStrict(row.text).error, ConversionError::TypeMismatch) << row.name;
}

TEST(ConvertStrict, reportsOverflowBeyondTheDoubleRange)
{
    // 400 nines come to just under 10^400, and the hexadecimal text is 16^256 = 2^1024, so both
    // are past the largest double.
    const std::string nines(400, '9');
    const std::string hexadecimal = "&H1" + std::string(256, '0');
    const RefusedRow rows[] = {
        { "past the largest double", "1E309" },           { "past the largest double, negative", "-1E309" },
        { "just past the largest double", "1.8E308" },    { "400 nines", nines.c_str() },
        { "2^1024 in hexadecimal", hexadecimal.c_str() },
    };
    for (const RefusedRow& row : rows)
        EXPECT_EQ(convertStrict(row.text).error, ConversionError::Overflow) << row.name;
}

TEST(ConvertStrict, agreesWithTheReadingWheneverItSucceeds)
{
    // Random texts over the characters that matter to the grammar.
    const std::string alphabet = "0123456789.eEdD+-&HhOoaF ,\t\n";
    std::mt19937_64 random(7);
    int accepted = 0;
    // Each text has 0 to 9 characters from the alphabet. Most are refused and skipped. Each
    // accepted text must give the reading's value, and ASSERT stops the test at the first
    // mismatch.
    for (int i = 0; i < 200000; ++i) {
        std::string text(random() % 10, ' ');
        std::generate(text.begin(), text.end(), [&] { return alphabet[random() % alphabet.size()]; });
        const Conversion conversion = convertStrict(text);
        if (!conversion)
            continue;
        ++accepted;
        ASSERT_EQ(conversion.value, readLeadingNumber(text).value) << '"' << text << '"';
    }
    EXPECT_GT(accepted, 1000); // the property was really exercised
}

// --- text form ------------------------------------------------------------

struct FormatRow {
    const char* name;
    double value;
    const char* text;
};

// The rows pin down where the forms switch. Whole numbers of up to 15 digits print as digits,
// while 1e15 and beyond use E form. Small numbers print as digits down to 0.0001, and from 1E-05
// on use E form with at least two exponent digits. Every form keeps at most 15 significant digits,
// so 1234567890123456 prints as 1.23456789012346E+15, and -0 prints as 0.
TEST(FormatNumber, rendersAtTheSwitchPoints)
{
    const FormatRow rows[] = {
        { "zero", 0, "0" },
        { "minus zero", -0.0, "0" },
        { "6", 6, "6" },
        { "-4", -4, "-4" },
        { "999999999999999", 999999999999999, "999999999999999" },
        { "-999999999999999", -999999999999999, "-999999999999999" },
        { "1e15", 1e15, "1E+15" },
        { "-1e15", -1e15, "-1E+15" },
        { "1000000000000001", 1000000000000001, "1E+15" },
        { "1234567890123456", 1234567890123456, "1.23456789012346E+15" },
        { "1e100", 1e100, "1E+100" },
        { "999999999999999.5", 999999999999999.5, "1E+15" },
        { "0.1", 0.1, "0.1" },
        { "0.0001", 0.0001, "0.0001" },
        { "0.00012345", 0.00012345, "0.00012345" },
        { "0.00001", 0.00001, "1E-05" },
        { "-0.00001", -0.00001, "-1E-05" },
        { "1.5e-10", 1.5e-10, "1.5E-10" },
        { "0.30000000000000004", 0.30000000000000004, "0.3" },
        { "0.123456789012345678", 0.123456789012345678, "0.123456789012346" },
        { "123.456", 123.456, "123.456" },
        { "4.9406564584124654e-324", 4.9406564584124654e-324, "4.94065645841247E-324" },
        { "1.7976931348623157e308", 1.7976931348623157e308, "1.79769313486232E+308" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(formatNumber(row.value).view(), row.text) << row.name;
}

TEST(FormatNumber, readsBackAsTheNumberRoundedTo15Digits)
{
    std::mt19937_64 random(3);
    for (int i = 0; i < 200000; ++i) {
        double x = 0;
        // Random 64-bit patterns are redrawn until they are finite, so infinities and NaNs never
        // reach formatNumber in this test.
        do {
            const std::uint64_t bits = random();
            // The static_assert guarantees that memcpy copies the whole pattern into x, with
            // nothing left over.
            static_assert(sizeof bits == sizeof x);
            std::memcpy(&x, &bits, sizeof x);
        } while (!std::isfinite(x));
        // The formatted text, read back by readLeadingNumber, must equal roundedByLibrary(x). The
        // first mismatch ends the test and prints the text.
        ASSERT_EQ(readLeadingNumber(formatNumber(x).view()).value, roundedByLibrary(x)) << formatNumber(x).view();
    }
}

TEST(FormatNumber, writesWhatPrintfWrites)
{
    // Every number but the plain-digit ones renders as printf's "%.15G":
    // random bits reach every range, and the neighbours of each power of ten
    // the places where the exponent form and the digits switch.
    std::mt19937_64 random(31);
    std::vector<double> values = { kInf, -kInf, 1e15, -1e15, 0.5, 1e-5, 1.7976931348623157e308 };
    for (int i = 0; i < 300000; ++i)
        values.push_back(bitCast<double>(random()));
    for (int exponent = -308; exponent <= 308; ++exponent) {
        // These are the bits of the double nearest 10^exponent. For a positive double, adding or
        // subtracting one from its bits gives the next or previous double, so the loop collects
        // the eight doubles on each side.
        const auto power = bitCast<std::uint64_t>(parseDouble("1e" + std::to_string(exponent)));
        for (std::uint64_t bits = power - 8; bits <= power + 8; ++bits)
            values.push_back(bitCast<double>(bits));
    }
    int compared = 0;
    for (const double x : values) {
        // NaN and the values isPlainWhole accepts are skipped, and at least 250000 comparisons
        // must remain.
        if (std::isnan(x) || isPlainWhole(x))
            continue;
        ASSERT_EQ(formatNumber(x).view(), printedByLibrary(x).view()) << bitCast<std::uint64_t>(x);
        ++compared;
    }
    EXPECT_GT(compared, 250000);
}

TEST(FormatNumber, wholeNumbersBelow1e15ReadBackExactly)
{
    std::mt19937_64 random(5);
    for (int i = 0; i < 100000; ++i) {
        // The values are whole numbers from 0 to 10^15 - 1, alternating in sign. All are below
        // 2^53, so each is an exact double and must come back unchanged.
        const auto x = static_cast<double>(random() % 1000000000000000) * (i % 2 == 0 ? -1 : 1);
        ASSERT_EQ(readLeadingNumber(formatNumber(x).view()).value, x);
    }
}

// --- the 15-digit rounding without text ------------------------------------

std::uint64_t bitsOf(double x)
{
    return bitCast<std::uint64_t>(x);
}

TEST(HeaderExamples, roundTo15Digits)
{
    // Results are compared by bits, so a result that should be -0 fails if it comes out as 0.
    checkEachExample("numbers.h", "roundTo15Digits", 10U, 1U, 1U, [](const HeaderExample& example) {
        EXPECT_EQ(bitsOf(roundTo15Digits(parseDouble(example.arguments[0]))), bitsOf(parseDouble(example.results[0])));
    });
}

TEST(RoundTo15Digits, readsLikeTheTextFormAroundEveryPowerOfTen)
{
    // Four doubles on each side of every power of ten, each in both signs, must give the same bits
    // as readBack.
    for (int exponent = -308; exponent <= 308; ++exponent) {
        const std::uint64_t power = bitsOf(parseDouble("1e" + std::to_string(exponent)));
        for (std::uint64_t bits = power - 4; bits <= power + 4; ++bits) {
            for (const double x : { bitCast<double>(bits), -bitCast<double>(bits) })
                ASSERT_EQ(bitsOf(roundTo15Digits(x)), bitsOf(readBack(x))) << bitCast<double>(bits);
        }
    }
}

TEST(RoundTo15Digits, roundsTiesAtThe16thDigitToEven)
{
    std::mt19937_64 random(19);
    for (int i = 0; i < 4000; ++i) {
        // j + c / 2^(p+1) with c odd is k + 1/2 once scaled by 10^p, k having 15 digits.
        const int p = i % 8;
        // If pow10(n) is 10^n, j has 15 - p digits, so j scaled by 10^p fills the 15 digits in
        // front of the tie.
        const std::uint64_t j = pow10(14 - p) + random() % (9 * pow10(14 - p));
        const std::uint64_t c = 2 * (random() % (std::uint64_t { 1 } << p)) + 1;
        // j stays below 10^15 < 2^50, and the fraction needs at most p + 1 ≤ 8 bits, so x is an
        // exact double.
        const double x
            = static_cast<double>(j) + static_cast<double>(c) / static_cast<double>(std::uint64_t { 2 } << p);
        // Worked case, with pow10(n) as 10^n: p = 1 and c = 3 give x = j + 3/4, so 10x = 10j +
        // 7.5, and k = 10j + (30/2 - 1)/2 = 10j + 7. The two 15-digit neighbours are k and k + 1,
        // and the tie must go to whichever is even.
        const std::uint64_t k = j * pow10(p) + (c * pow10(p) / (std::uint64_t { 1 } << p) - 1) / 2;
        const std::uint64_t even = k % 2 == 0 ? k : k + 1;
        // The even digits, written with the exponent -p and read by strtod, give the expected
        // rounded double.
        const double expected = parseDouble(std::to_string(even) + "e-" + std::to_string(p));
        ASSERT_EQ(roundTo15Digits(x), expected) << j << " + " << c << "/2^" << p + 1;
        ASSERT_EQ(roundTo15Digits(-x), -expected) << j << " + " << c << "/2^" << p + 1;
        ASSERT_EQ(bitsOf(roundTo15Digits(x)), bitsOf(readBack(x))) << j << " + " << c << "/2^" << p + 1;
    }
}

TEST(RoundTo15Digits, roundsWholeTiesBeyond1e15ToEven)
{
    // n × 10 + 5, with n of 15 digits, is a double exactly below 2^53.
    std::mt19937_64 random(23);
    for (int i = 0; i < 4000; ++i) {
        const std::uint64_t n = pow10(14) + random() % (9 * pow10(14));
        const auto x = static_cast<double>(10 * n + 5);
        // 10n + 5 reaches about 10^16, past 2^53, where not every whole number is a double, so
        // such draws are skipped.
        if (static_cast<std::uint64_t>(x) != 10 * n + 5)
            continue;
        // For example, n = 100000000000001 is odd, so x = 1000000000000015 must round to
        // 1000000000000020.
        const auto expected = static_cast<double>(10 * (n % 2 == 0 ? n : n + 1));
        ASSERT_EQ(roundTo15Digits(x), expected) << 10 * n + 5;
        ASSERT_EQ(bitsOf(roundTo15Digits(x)), bitsOf(readBack(x))) << 10 * n + 5;
    }
}

TEST(RoundTo15Digits, readsLikeTheTextFormForAnyDouble)
{
    // Random bits reach every range once; random mantissas at every exponent
    // the integer arithmetic covers reach its own range often.
    std::mt19937_64 random(29);
    for (int i = 0; i < 200000; ++i) {
        const auto anyBits = bitCast<double>(random());
        ASSERT_EQ(bitsOf(roundTo15Digits(anyBits)), bitsOf(readBack(anyBits))) << anyBits;
        // random() >> 11 leaves a 53-bit whole number, which is exact as a double, and ldexp
        // scales it by a power of two from 2^-130 to 2^69.
        const double common = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 130);
        ASSERT_EQ(bitsOf(roundTo15Digits(common)), bitsOf(readBack(common))) << common;
    }
}

TEST(ReadAndConvert, givesTheSameAsEachAlone)
{
    // The texts cover padding, blanks inside a number, trailing letters, overflow, hexadecimal, a
    // decimal comma, a line feed and an unfinished exponent. Some are accepted by the reading and
    // refused by the conversion.
    const char* const rows[]
        = { "12", " 12 ", "1 2", "12abc", "", "\t", "1E400", "&HFF", "&H FF", "2,5", "-4\n", "1E" };
    for (const char* text : rows) {
        // Each field of the combined result must match the corresponding separate call.
        const ReadAndConvert both = readAndConvert(text);
        EXPECT_EQ(both.reading.value, readLeadingNumber(text).value) << '"' << text << '"';
        EXPECT_EQ(both.reading.end, readLeadingNumber(text).end) << '"' << text << '"';
        EXPECT_EQ(both.conversion.error, convertStrict(text).error) << '"' << text << '"';
        EXPECT_EQ(both.conversion.value, convertStrict(text).value) << '"' << text << '"';
    }
}

} // namespace
