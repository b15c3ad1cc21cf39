# Every target of ours links zolk::warnings: one set of flags, kept clean.
add_library(zolk_warnings INTERFACE)
add_library(zolk::warnings ALIAS zolk_warnings)
target_compile_options(zolk_warnings INTERFACE -Wall -Wextra -Wshadow -Wconversion -Wpedantic
    $<$<BOOL:${ZOLK_WERROR}>:-Werror>)

# At -O1, as AddressSanitizer's own documentation advises: the instrumented
# code compiles in two thirds of the time -O2 takes, and the tests run about
# as fast. With line tables only (-g1), all a sanitizer's report needs for
# its file:line backtraces: full debug information took a third more time
# again. (Later on the command line than the build type's -O2 -g, they win.)
if(ZOLK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all -O1 -g1)
    add_link_options(-fsanitize=address,undefined)
endif()

# Fuzzing instruments every target for coverage, and checks memory and
# undefined behaviour on every input. A long campaign may trade some of that
# for speed (ZOLK_FUZZ_FAST): without AddressSanitizer, which adds little on
# code that allocates nothing a pass, and without tracing comparisons for the
# mutator, which the seeds make up for; the two cost most of the time a run.
option(ZOLK_FUZZ_FAST "Fuzz without AddressSanitizer and comparison tracing, for long campaigns" OFF)
if(ZOLK_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ZOLK_FUZZ needs clang: configure with CXX=clang++")
    endif()
    set(sanitizers address,undefined)
    if(ZOLK_FUZZ_FAST)
        set(sanitizers undefined)
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,${sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    if(ZOLK_FUZZ_FAST)
        add_compile_options(-fno-sanitize-coverage=trace-cmp)
    endif()
    add_link_options(-fsanitize=${sanitizers})
endif()
