# The third-party notices of the page: what its engine, zolk.js and zolk.wasm,
# carries of others' code. scripts/build-web.sh runs it once the engine is
# built, with the product's facts from its host build, and copies the file into
# the site next to LICENSE:
#   cmake -DZOLK_DISPLAY_NAME=NAME -DZOLK_VERSION=VERSION -DNOTICES=FILE -P cmake/ZolkWebNotices.cmake
# emscripten links its runtime and its copies of musl, libc++, libc++abi and
# compiler-rt into every C++ program it builds, all from the one Debian
# package; fast_float and fmt come, header-only, from Debian's own packages
# (compute/CMakeLists.txt links the build to their headers).
cmake_minimum_required(VERSION 3.25)
foreach(input IN ITEMS ZOLK_DISPLAY_NAME ZOLK_VERSION NOTICES)
    if(NOT DEFINED ${input} OR "${${input}}" STREQUAL "")
        message(FATAL_ERROR "usage: cmake -DZOLK_DISPLAY_NAME=NAME -DZOLK_VERSION=VERSION -DNOTICES=FILE "
            "-P cmake/ZolkWebNotices.cmake (no ${input})")
    endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/ZolkNotices.cmake)

string(CONCAT intro "zolk.js and zolk.wasm, the page's engine, hold the components below, which\n"
    "emscripten builds in; their licences ask for these notices to travel with\n"
    "them. The page's own licence is in LICENSE.")
zolk_third_party_notices(${NOTICES} BYTE_ORDER_MARK
    TITLE "${ZOLK_DISPLAY_NAME} ${ZOLK_VERSION}, the page"
    INTRO "${intro}"
    COMPONENTS
    "emscripten's runtime|emscripten|in zolk.js, the JavaScript that loads and starts the engine and answers its calls to the browser, and in zolk.wasm its memory allocator, emmalloc"
    "musl|emscripten|the C library, as emscripten adapts it, in zolk.wasm"
    "libc++|emscripten|the C++ standard library, in zolk.wasm"
    "libc++abi|emscripten|the C++ language's runtime support beneath libc++, in zolk.wasm"
    "compiler-rt|emscripten|the compiler's support routines, in zolk.wasm"
    "fast_float|libfast-float-dev|the parser of long decimal numbers, compiled into zolk.wasm from its headers"
    "fmt|libfmt-dev|the writer of the 15-digit text form of numbers, compiled into zolk.wasm from its headers")
