# Every target of ours links zolk::warnings: one set of flags, kept clean.
add_library(zolk_warnings INTERFACE)
add_library(zolk::warnings ALIAS zolk_warnings)
target_compile_options(zolk_warnings INTERFACE -Wall -Wextra -Wshadow -Wconversion -Wpedantic
    $<$<BOOL:${ZOLK_WERROR}>:-Werror>)

if(ZOLK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()

# Fuzzing instruments every target for coverage, and checks memory and
# undefined behaviour on every input.
if(ZOLK_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ZOLK_FUZZ needs clang: configure with CXX=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()
