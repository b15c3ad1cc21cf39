// What every fuzz target shares: the bytes as text, and a check that stops the
// run loudly, so that libFuzzer records the input and the regression runner
// fails the test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zolk::fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) noexcept
{
    // A null pointer with size 0 is a valid empty input.
    return size == 0 ? std::string_view {} : std::string_view(reinterpret_cast<const char*>(data), size);
}

inline void require(bool condition, const char* what) noexcept
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace zolk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
