# The packages, made by `cpack` in the build folder: the Debian package on
# Linux; on Windows an NSIS installer and a portable zip.
set(CPACK_PACKAGE_NAME ${ZOLK_EXECUTABLE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${ZOLK_AUTHORS}")
set(CPACK_PACKAGE_CONTACT "${ZOLK_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "greatest common divisor of two numbers, in French")
set(CPACK_PACKAGE_DESCRIPTION "${ZOLK_DISPLAY_NAME} is a small French desktop program: type two numbers,\npress Trouver, and it shows their greatest common divisor, found by\nrepeated subtraction.")
set(CPACK_STRIP_FILES ON)
# The same archives whoever builds them, whatever their umask and clock:
# folders with fixed permissions, and every file's time the sources' time
# (ZOLK_SOURCE_DATE_EPOCH, or SOURCE_DATE_EPOCH when cpack runs with it).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_ZOLK_SOURCE_DATE_EPOCH ${ZOLK_SOURCE_DATE_EPOCH})
set(CPACK_ZOLK_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/ZolkCPackNormalize.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/ZolkCPackProject.cmake)

if(WIN32)
    # A 64-bit NSIS installer (its script sets makensis's target) and a portable zip.
    set(CPACK_GENERATOR NSIS ZIP)
    # Named apart too, for the tests: include(CPack) leaves its own value
    # of CPACK_PACKAGE_FILE_NAME behind, the source package's.
    set(ZOLK_WINDOWS_PACKAGE_NAME ${ZOLK_EXECUTABLE_NAME}-${PROJECT_VERSION}-win64)
    set(CPACK_PACKAGE_FILE_NAME ${ZOLK_WINDOWS_PACKAGE_NAME})
    # Our own installer script, cmake/nsis/NSIS.template.in, which cpack
    # fills in with these facts and the staged files: French or English, for
    # all users or for oneself, one top-level Start-menu shortcut.
    set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/nsis)
    set(CPACK_ZOLK_DISPLAY_NAME "${ZOLK_DISPLAY_NAME}")
    set(CPACK_ZOLK_EXECUTABLE ${ZOLK_EXECUTABLE_NAME})
    set(CPACK_ZOLK_COPYRIGHT "${ZOLK_COPYRIGHT}")
    set(CPACK_ZOLK_ICON ${ZOLK_ICON_DIR}/zolk.ico)
    # The program is signed in the staging folder, before it is packed
    # (ZolkCPackNormalize.cmake), and makensis signs the uninstaller and the installer.
    # It reads the name the signature shows from this build's facts.
    set(CPACK_ZOLK_SIGN_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/sign-windows.sh)
    set(CPACK_ZOLK_BINARY_DIR ${CMAKE_BINARY_DIR})
    # The notices of what the program links in, and our licence, next to it.
    include(${CMAKE_CURRENT_LIST_DIR}/ZolkNotices.cmake)
    set(ZOLK_NOTICES_FILE ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
    string(CONCAT noticesIntro "${ZOLK_EXECUTABLE_NAME}.exe, as installed by the installer and as held by the zip, links in\n"
        "statically the components below; their licences ask for these notices to\n"
        "travel with it. The program's own licence is in LICENSE.txt.")
    # Windows' line ends, for Notepad of any age.
    zolk_third_party_notices(${ZOLK_NOTICES_FILE} CRLF
        TITLE "${ZOLK_DISPLAY_NAME} ${PROJECT_VERSION} for Windows"
        INTRO "${noticesIntro}"
        COMPONENTS
        "mingw-w64 runtime|mingw-w64-x86-64-dev|the C runtime's start-up and support code, and the import libraries of Windows' DLLs"
        "winpthreads|mingw-w64-x86-64-dev|POSIX threads over Windows' own, for std::thread"
        "libgcc|gcc-mingw-w64-x86-64-posix|the compiler's support routines, under the GCC Runtime Library Exception"
        "libssp|gcc-mingw-w64-x86-64-posix|the stack protector, under the GCC Runtime Library Exception"
        "libstdc++|g++-mingw-w64-x86-64-posix|the C++ standard library, under the GCC Runtime Library Exception"
        "fast_float|libfast-float-dev|the parser of long decimal numbers, compiled in from its headers"
        "fmt|libfmt-dev|the writer of the 15-digit text form of numbers, compiled in from its headers")
    install(FILES ${ZOLK_NOTICES_FILE} DESTINATION .)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
    # CMake writes the script in UTF-8; without a byte-order mark makensis would read it in the host's code page.
    set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS -INPUTCHARSET UTF8)
    include(CPack)
    return()
endif()

include(GNUInstallDirs)
set(ZOLK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${ZOLK_EXECUTABLE_NAME})
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${ZOLK_DOC_DIR})
# A native package: its changelog is changelog.gz.
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
zolk_add_gzipped(zolk_changelog ${PROJECT_SOURCE_DIR}/resources/debian/changelog ${changelog})
install(FILES ${changelog} DESTINATION ${ZOLK_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own French texts: context menus and standard buttons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# Qt's Wayland platform: on a Wayland session with Xwayland, as every
# mainstream desktop has, the window goes to X11 and does without it; a
# session with no X display needs it for the window to show at all. So apt
# installs it along by default, yet an X11-only machine may go without.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
