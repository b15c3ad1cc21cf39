// Numbers as the find action sees them in texts: the lenient leading-number
// reading, the strict conversion, and the text form of a double.
//
// Everything here is locale-free, never allocates and never throws. The one
// general parser and formatter used are fast_float's and fmt's, the same on
// every platform, the WebAssembly one included.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zolk {

// The number a text begins with. It never fails.
//
// Blanks, tabs and line feeds are dropped wherever they stand. "&H" or "&O"
// (either case) starts an unsigned hexadecimal or octal integer of any length.
// Otherwise the number is an optional sign, decimal digits with at most one
// full stop, then an optional exponent: E or D, an optional sign and digits.
// Reading stops at the first character that cannot continue the number; a text
// that does not begin with a number reads as 0. The result is correctly
// rounded whatever the number of digits; beyond the double range it is
// infinity, and below it zero.
//
// `end` is the offset just past the last character of the number, 0 when the
// text does not begin with one.
//
// Examples of readLeadingNumber:
//   "12"        -> 12
//   "1 2"       -> 12
//   "12abc"     -> 12
//   "2,5"       -> 2
//   "1E2"       -> 100
//   "1d2"       -> 100
//   "-4"        -> -4
//   "+.5"       -> 0.5
//   "1.2.3"     -> 1.2
//   "1E"        -> 1
//   "1E+"       -> 1
//   "12.0"      -> 12
//   "012"       -> 12
//   ""          -> 0
//   "abc"       -> 0
//   "ZOLK 1"    -> 0
//   "-"         -> 0
//   "."         -> 0
//   "&HFFFF"    -> 65535
//   "&h 1f"     -> 31
//   "&O17"      -> 15
//   "&H"        -> 0
//   "-&H10"     -> 0
//   "1E400"     -> inf
//   "-1E400"    -> -inf
//   "1E-400"    -> 0
struct Reading {
    double value = 0;
    std::size_t end = 0;
};
[[nodiscard]] Reading readLeadingNumber(std::string_view text) noexcept;

enum class ConversionError : std::uint8_t {
    None,
    TypeMismatch, // the text is not one number
    Overflow, // the number lies beyond the double range
};

struct Conversion {
    double value = 0;
    ConversionError error = ConversionError::None;

    [[nodiscard]] explicit operator bool() const noexcept { return error == ConversionError::None; }
};

// The strict conversion: the whole text must be one number of the forms that
// readLeadingNumber accepts, with nothing around it but spaces and tabs.
// Whenever it succeeds it gives the same number as readLeadingNumber.
//
// In the examples, a conversion that fails gives its ConversionError.
//
// Examples of convertStrict:
//   "12"        -> 12
//   " 12\t"     -> 12
//   "-4"        -> -4
//   "1D3"       -> 1000
//   "&HFF"      -> 255
//   "5."        -> 5
//   "0.000001"  -> 1e-06
//   "1E-400"    -> 0
//   ""          -> TypeMismatch
//   "abc"       -> TypeMismatch
//   "12abc"     -> TypeMismatch
//   "1 2"       -> TypeMismatch
//   "2,5"       -> TypeMismatch
//   "12\n"      -> TypeMismatch
//   "1E"        -> TypeMismatch
//   "&H"        -> TypeMismatch
//   "1E400"     -> Overflow
//   "-1E400"    -> Overflow
[[nodiscard]] Conversion convertStrict(std::string_view text) noexcept;

// Both of the above for one text, in a single scan when it holds no blanks.
struct ReadAndConvert {
    Reading reading;
    Conversion conversion;
};
[[nodiscard]] ReadAndConvert readAndConvert(std::string_view text) noexcept;

// The text form of a number, in a small buffer of its own.
struct NumberText {
    std::array<char, 32> chars {};
    std::uint8_t size = 0;

    [[nodiscard]] std::string_view view() const noexcept { return { chars.data(), size }; }
};

// The text form of a number keeps at most this many significant digits, and so
// does every reading of a computed value.
inline constexpr int kSignificantDigits = 15;

// Integral numbers of magnitude below this render as their plain digits, and
// read back as themselves.
inline constexpr double kPlainDigitsLimit = 1e15;

// Whether `value` renders as plain digits.
[[nodiscard]] inline bool isPlainWhole(double value) noexcept
{
    // Through an integer, which every such number is exactly: cheaper than
    // std::trunc where that is a library call.
    return std::fabs(value) < kPlainDigitsLimit && value == static_cast<double>(static_cast<std::int64_t>(value));
}

// An integral number of magnitude below 1e15 renders as its plain digits;
// every other number as printf's "%.15G" would: 15 significant digits at most,
// no trailing zeros, and the exponent form when the decimal exponent is below
// -4 or at least 15.
//
// Examples of formatNumber:
//   12                    -> "12"
//   -4                    -> "-4"
//   -0                    -> "0"
//   999999999999999       -> "999999999999999"
//   1e15                  -> "1E+15"
//   1234567890123456      -> "1.23456789012346E+15"
//   2.5                   -> "2.5"
//   0.0001                -> "0.0001"
//   0.00001               -> "1E-05"
//   0.19999999999999998   -> "0.2"
//   1e300                 -> "1E+300"
[[nodiscard]] NumberText formatNumber(double value) noexcept; // NOLINT(bugprone-exception-escape): see its definition

// The number that the text form of `value` reads back as, computed without
// the text: readLeadingNumber(formatNumber(value)) for every double, bit for
// bit. Integral numbers below 1e15 give themselves (and -0 gives 0); others
// are rounded to 15 significant digits, ties to even.
//
// Examples of roundTo15Digits:
//   12                    -> 12
//   -0                    -> 0
//   0.19999999999999998   -> 0.2
//   0.30000000000000004   -> 0.3
//   123456789012345.5     -> 123456789012346
//   123456789012344.5     -> 123456789012344
//   1234567890123456      -> 1234567890123460
//   -2.0000000000000004   -> -2
//   1e-300                -> 1e-300
//   1.7976931348623157e308 -> inf
[[nodiscard]] double roundTo15Digits(double value) noexcept;

} // namespace zolk
