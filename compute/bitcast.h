// The bits of one trivially copyable value as another of the same size.
//
// std::bit_cast does this from C++20 on, but the standard library of the
// WebAssembly toolchain we build with (libc++ 13) lacks it; the compiler
// builtin beneath it is in every compiler we use (GCC 11 on, clang 9 on), so
// all builds take this one path.
#pragma once

#include <type_traits>

namespace zolk {

template<typename To, typename From> [[nodiscard]] constexpr To bitCast(const From& from) noexcept
{
    static_assert(sizeof(To) == sizeof(From), "bitCast needs two types of the same size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                  "bitCast needs trivially copyable types");
    return __builtin_bit_cast(To, from);
}

} // namespace zolk
