# zolk_third_party_notices: writes the third-party notices of what one of our
# builds carries of others' code, from what this machine's Debian packages say
# of it. The Windows program (cmake/ZolkPackage.cmake, at configure time) and
# the page's engine (cmake/ZolkWebNotices.cmake, run by scripts/build-web.sh)
# both have theirs written here, so that the two read alike and follow the
# same rules.
#
#   zolk_third_party_notices(FILE
#       TITLE   line            what the notices are of, after "Third-party notices: "
#       INTRO   paragraph       what carries the components, and where our own licence is
#       COMPONENTS "name|Debian package that ships it|what it is" ...
#       [CRLF]                  Windows' line ends
#       [BYTE_ORDER_MARK])      UTF-8's byte-order mark first
#
# Each component's package gives its copyright file, taken whole, and the
# licences under /usr/share/common-licenses that those files refer to follow
# them. A package that is not installed, or a licence a copyright file refers
# to that is not there, fails the build: notices with a text missing are not
# notices.
function(zolk_third_party_notices file)
    cmake_parse_arguments(PARSE_ARGV 1 arg "CRLF;BYTE_ORDER_MARK" "TITLE;INTRO" "COMPONENTS")
    if(NOT DEFINED arg_TITLE OR NOT DEFINED arg_INTRO OR NOT DEFINED arg_COMPONENTS OR DEFINED arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "zolk_third_party_notices(${file}): a TITLE, an INTRO and COMPONENTS, and nothing else")
    endif()
    set(text "Third-party notices: ${arg_TITLE}\n\n${arg_INTRO}\n\n")
    set(packages "")
    foreach(component IN LISTS arg_COMPONENTS)
        string(REPLACE "|" ";" fields "${component}")
        list(LENGTH fields count)
        if(NOT count EQUAL 3)
            message(FATAL_ERROR "A component of the notices is \"name|package|what it is\", not \"${component}\"")
        endif()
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
    if(arg_CRLF)
        string(REPLACE "\r\n" "\n" text "${text}")
        string(REPLACE "\n" "\r\n" text "${text}")
    endif()
    if(arg_BYTE_ORDER_MARK)
        # The authors' names are in UTF-8, and a web host with no special
        # headers serves a .txt file without a charset, which browsers then
        # read in a legacy code page; the mark has them read UTF-8.
        string(ASCII 239 187 191 mark)
        string(PREPEND text "${mark}")
    endif()
    file(WRITE ${file} "${text}")
endfunction()
