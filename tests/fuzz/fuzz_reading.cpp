// Any bytes: the leading-number reading never fails, never reads past the
// text, and depends only on the characters it says it used.
#include "fuzzcheck.h"
#include "numbers.h"

#include <cmath>

using namespace zolk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input buffer holds exactly `size` bytes: AddressSanitizer catches any read past it.
    const std::string_view text = fuzz::asText(data, size);
    const Reading reading = readLeadingNumber(text);

    fuzz::require(reading.end <= text.size(), "the reading ends inside the text");
    fuzz::require(!std::isnan(reading.value), "a reading is never NaN");
    fuzz::require(reading.end > 0 || reading.value == 0, "a text that does not begin with a number reads as 0");

    const Reading prefix = readLeadingNumber(text.substr(0, reading.end));
    fuzz::require(prefix.end == reading.end, "the used characters alone are read to the same end");
    fuzz::require(std::signbit(prefix.value) == std::signbit(reading.value) && prefix.value == reading.value,
                  "the used characters alone give the same number");

    const Reading again = readAndConvert(text).reading;
    fuzz::require(again.end == reading.end && again.value == reading.value,
                  "the combined scan reads like readLeadingNumber");
    return 0;
}
