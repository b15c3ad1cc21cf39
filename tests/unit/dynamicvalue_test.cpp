/*
 * Tests DynamicValue's three views of one value: its text form, its lenient reading and its strict
 * conversion. The tests cover a text, an empty text and numbers. They also check that subtract
 * converts the minuend before the subtrahend and points at the value that failed.
 */
#include "dynamicvalue.h"

#include <gtest/gtest.h>

using namespace zolk;

namespace {

TEST(DynamicValue, aTextKeepsItsTextAndReadsLeniently)
{
    // Padding, a leading zero and trailing letters still give the reading 12, but the strict
    // conversion rejects the text.
    const DynamicValue value(" 012abc");
    EXPECT_FALSE(value.holdsNumber());
    EXPECT_EQ(value.textForm(), " 012abc");
    EXPECT_EQ(value.reading(), 12);
    EXPECT_EQ(value.conversion().error, ConversionError::TypeMismatch);
}

TEST(DynamicValue, anEmptyTextReadsAsZeroAndIsNoNumber)
{
    // The empty text reads as 0, yet its conversion fails.
    const DynamicValue value(std::string_view {});
    EXPECT_EQ(value.textForm(), "");
    EXPECT_EQ(value.reading(), 0);
    EXPECT_FALSE(value.conversion());
}

TEST(DynamicValue, aNumberReadsAsItsRendering)
{
    struct Row {
        const char* name;
        double number;
        const char* text;
        double reading;
    };
    // Minus zero renders as "0". The sixteen-digit whole number renders in exponent form at 15
    // digits and reads as that rounded value, while its conversion keeps the double unrounded.
    const Row rows[] = {
        { "a whole number", 6, "6", 6 },
        { "minus zero", -0.0, "0", 0 },
        { "a sum just below 0.2", 0.19999999999999998, "0.2", 0.2 },
        { "sixteen digits", 1234567890123456, "1.23456789012346E+15", 1.23456789012346e15 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const DynamicValue value(row.number);
        EXPECT_TRUE(value.holdsNumber());
        EXPECT_EQ(value.textForm(), row.text);
        EXPECT_EQ(value.reading(), row.reading);
        EXPECT_EQ(value.conversion().value, row.number) << "a number converts to itself, unrounded";
    }
}

TEST(Subtract, convertsTheMinuendFirst)
{
    const DynamicValue good("18");
    const DynamicValue bad("12abc");
    const DynamicValue huge("1E400");

    const Difference ok = subtract(good, DynamicValue(12.0));
    EXPECT_TRUE(ok);
    EXPECT_EQ(ok.value, 6);

    const Difference badSecond = subtract(good, bad);
    EXPECT_EQ(badSecond.error, ConversionError::TypeMismatch);
    EXPECT_EQ(badSecond.rejected, &bad);

    // Both operands are bad. `huge` is the minuend, so its Overflow is reported instead of bad's
    // TypeMismatch.
    const Difference bothBad = subtract(huge, bad);
    EXPECT_EQ(bothBad.error, ConversionError::Overflow);
    EXPECT_EQ(bothBad.rejected, &huge);
}

} // namespace
