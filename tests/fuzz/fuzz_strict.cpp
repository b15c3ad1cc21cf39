// Any bytes: the strict conversion accepts only what the reading reads in full,
// and then gives the same number.
#include "fuzzcheck.h"
#include "numbers.h"

#include <cmath>

using namespace zolk;

// Each input is checked twice: convertStrict against readLeadingNumber on the same bytes, then
// readAndConvert against convertStrict.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::asText(data, size);
    const Conversion conversion = convertStrict(text);
    const Reading reading = readLeadingNumber(text);

    // A type mismatch has nothing to compare, because the reading may still take a leading number
    // from text the strict conversion refuses, such as 12abc.
    switch (conversion.error) {
    case ConversionError::None:
        fuzz::require(std::isfinite(conversion.value), "an accepted number is finite");
        // Comparing signbit as well tells -0 from 0, which == alone treats as equal.
        fuzz::require(conversion.value == reading.value
                          && std::signbit(conversion.value) == std::signbit(reading.value),
                      "an accepted text converts to its reading");
        break;
    case ConversionError::Overflow:
        fuzz::require(std::isinf(reading.value), "a text beyond the double range reads as infinity");
        break;
    case ConversionError::TypeMismatch:
        break;
    }

    const Conversion again = readAndConvert(text).conversion;
    fuzz::require(again.error == conversion.error, "the combined scan rejects like convertStrict");
    // Values are compared only where convertStrict accepted the text; a rejected conversion's
    // value is left unchecked.
    fuzz::require(!conversion || again.value == conversion.value, "the combined scan converts like convertStrict");
    return 0;
}
