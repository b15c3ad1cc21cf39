# ZOLK_NOTICES_FILE: the third-party notices of the Windows program, made at
# configure time from what this machine's Debian packages say of the code
# the program links in statically. Each component's package gives its
# copyright file, taken whole, and the licences under
# /usr/share/common-licenses that those files refer to follow them.

# name|Debian package that ships it|what it is
set(components
    "mingw-w64 runtime|mingw-w64-x86-64-dev|the C runtime's start-up and support code, and the import libraries of Windows' DLLs"
    "winpthreads|mingw-w64-x86-64-dev|POSIX threads over Windows' own, for std::thread"
    "libgcc|gcc-mingw-w64-x86-64-posix|the compiler's support routines, under the GCC Runtime Library Exception"
    "libssp|gcc-mingw-w64-x86-64-posix|the stack protector, under the GCC Runtime Library Exception"
    "libstdc++|g++-mingw-w64-x86-64-posix|the C++ standard library, under the GCC Runtime Library Exception"
    "fast_float|libfast-float-dev|the parser of long decimal numbers, compiled in from its headers"
    "fmt|libfmt-dev|the writer of the 15-digit text form of numbers, compiled in from its headers")

set(ZOLK_NOTICES_FILE ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
set(text "Third-party notices: ${ZOLK_DISPLAY_NAME} ${PROJECT_VERSION} for Windows\n\n")
string(APPEND text "${ZOLK_EXECUTABLE_NAME}.exe, as installed by the installer and as held by the zip, links in\n"
    "statically the components below; their licences ask for these notices to\n"
    "travel with it. The program's own licence is in LICENSE.txt.\n\n")
set(packages "")
foreach(component IN LISTS components)
    string(REPLACE "|" ";" fields "${component}")
    list(GET fields 0 name)
    list(GET fields 1 package)
    list(GET fields 2 what)
    execute_process(COMMAND dpkg-query -W -f=\${Version} ${package}
        OUTPUT_VARIABLE version RESULT_VARIABLE status ERROR_QUIET)
    set(copyright /usr/share/doc/${package}/copyright)
    if(NOT status EQUAL 0 OR NOT EXISTS ${copyright})
        message(FATAL_ERROR "The notices of ${name} come from the Debian package ${package}, "
            "which is not installed (scripts/install-deps.sh test installs it)")
    endif()
    string(APPEND text "- ${name}: ${what}.\n  From the Debian package ${package} ${version}; its copyright file follows.\n")
    list(APPEND packages ${package})
endforeach()
list(REMOVE_DUPLICATES packages)

set(licences "")
foreach(package IN LISTS packages)
    file(READ /usr/share/doc/${package}/copyright copyright)
    string(APPEND text "\n\n==== The copyright file of the Debian package ${package} ====\n\n${copyright}")
    string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]" referred "${copyright}")
    list(APPEND licences ${referred})
endforeach()
list(REMOVE_DUPLICATES licences)
list(SORT licences)
foreach(licence IN LISTS licences)
    if(NOT EXISTS ${licence})
        message(FATAL_ERROR "A copyright file refers to ${licence}, which this machine does not have")
    endif()
    file(READ ${licence} licenceText)
    string(APPEND text "\n\n==== ${licence}, which the files above refer to ====\n\n${licenceText}")
endforeach()
# Windows' line ends, for Notepad of any age.
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${ZOLK_NOTICES_FILE} "${text}")
