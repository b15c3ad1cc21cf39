# What every build of ours shares with the release: Debian's hardening for
# the Linux program, build paths kept out of the binaries, and the time the
# artefacts carry.

# ZOLK_SOURCE_DATE_EPOCH: the time of the sources, in seconds since 1970. From
# SOURCE_DATE_EPOCH when it is set; else from the commit in a git clone; else
# from resources/source-date, which `git archive` fills in with that commit's
# time (export-subst in .gitattributes).
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(sourceDate "$ENV{SOURCE_DATE_EPOCH}")
else()
    file(STRINGS ${PROJECT_SOURCE_DIR}/resources/source-date sourceDate LIMIT_COUNT 1)
    if(NOT sourceDate MATCHES "^[0-9]+$" AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
        find_program(ZOLK_GIT git)
        if(ZOLK_GIT)
            execute_process(COMMAND ${ZOLK_GIT} log -1 --format=%ct
                WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE sourceDate OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
        endif()
    endif()
endif()
if(NOT sourceDate MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No time for the sources: set SOURCE_DATE_EPOCH, or build from a git clone or a release "
        "tarball (resources/source-date holds '${sourceDate}')")
endif()
set(ZOLK_SOURCE_DATE_EPOCH ${sourceDate})

# zolk_add_gzipped(TARGET INPUT OUTPUT): OUTPUT made by TARGET, part of every
# build, as INPUT compressed the way Debian wants a packaged text: at the
# best level, and without the file's name or time, so that two builds make
# the same bytes.
function(zolk_add_gzipped target input output)
    add_custom_command(OUTPUT ${output}
        COMMAND gzip -9nc ${input} > ${output}
        DEPENDS ${input}
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

# The folders of the build are mapped out of file names in debug data,
# __FILE__ and assertions: the source tree becomes ".", the build folder
# "build". The build folder is often inside the source tree: GCC tries the
# last map first.
if(NOT ZOLK_FUZZ)
    add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
endif()

if(WIN32)
    # No link time in the PE header; the PE checksum, which GNU ld computes
    # from the file's content, then depends on nothing else. High-entropy
    # ASLR and NX are binutils' defaults for PE32+; the stack protector comes
    # from mingw-w64's libssp, linked statically like the rest.
    add_compile_options(-fstack-protector-strong)
    add_link_options(-fstack-protector-strong LINKER:--no-insert-timestamp LINKER:--dynamicbase
        LINKER:--high-entropy-va LINKER:--nxcompat)
    return()
endif()

# WebAssembly runs in the browser's sandbox, where no write to memory reaches
# the call stack or the code: the native hardening below has nothing to act on
# there, and emscripten takes none of its flags.
if(EMSCRIPTEN)
    return()
endif()

# Debian's hardening, in every build type: the flags dpkg-buildflags gives
# with every hardening feature on, less its -g, -O2 and prefix map (the build
# type and the map above own those). Not in the sanitizer and fuzzing builds,
# which are tests and never shipped: _FORTIFY_SOURCE hides from the
# sanitizers the very overflows they are there to find.
if(ZOLK_SANITIZE OR ZOLK_FUZZ)
    return()
endif()
find_program(ZOLK_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
function(zolk_buildflags variable kind)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
        ${ZOLK_DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^(-g|-O[0-9s]?|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
    set(${variable} ${flags} PARENT_SCOPE)
endfunction()
zolk_buildflags(cppFlags CPPFLAGS)
zolk_buildflags(cxxFlags CXXFLAGS)
zolk_buildflags(ldFlags LDFLAGS)
# Control-flow and stack-clash protection are Debian's defaults on amd64
# from Debian 13 on; Debian 12's dpkg-buildflags does not give them yet.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$" AND NOT cxxFlags MATCHES "-fcf-protection")
    list(APPEND cxxFlags -fcf-protection)
endif()
if(NOT cxxFlags MATCHES "-fstack-clash-protection")
    list(APPEND cxxFlags -fstack-clash-protection)
endif()
# _FORTIFY_SOURCE only works in optimised code, and glibc warns otherwise:
# a debug build is optimised for debugging.
if(cppFlags MATCHES "_FORTIFY_SOURCE")
    string(APPEND CMAKE_CXX_FLAGS_DEBUG " -Og")
endif()
add_compile_options(${cppFlags} ${cxxFlags})
add_link_options(${ldFlags})
# Position-independent executables, which Debian's compiler makes by default.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(ZOLK_HARDENING_FLAGS ${cppFlags} ${cxxFlags} ${ldFlags})
message(STATUS "Hardening: ${ZOLK_HARDENING_FLAGS}")
