# The packages, made by `cpack` in the build folder: the Debian package on
# Linux; on Windows an NSIS installer and a portable zip.
set(CPACK_PACKAGE_NAME calcul-de-zolk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "L'équipe ZOLK")
set(CPACK_PACKAGE_CONTACT "L'équipe ZOLK <zolk@zolk.fr>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "greatest common divisor of two numbers, in French")
set(CPACK_PACKAGE_DESCRIPTION "Calcul de ZOLK is a small French desktop program: type two numbers,\npress Trouver, and it shows their greatest common divisor, found by\nrepeated subtraction.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
    # The installer is a 64-bit program: makensis makes 32-bit ones unless
    # told, and 64-bit Windows needs no 32-bit layer for it.
    set(CPACK_GENERATOR NSIS ZIP)
    set(CPACK_PACKAGE_FILE_NAME calcul-de-zolk-${PROJECT_VERSION}-win64)
    set(CPACK_PACKAGE_INSTALL_DIRECTORY "Calcul de ZOLK")
    set(CPACK_PACKAGE_EXECUTABLES calcul-de-zolk "Calcul de ZOLK") # the Start-menu shortcut
    set(CPACK_NSIS_DEFINES "Target amd64-unicode")
    # CMake writes the script in UTF-8; without a byte-order mark makensis would read it in the host's code page.
    set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS -INPUTCHARSET UTF8)
    set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
    set(CPACK_NSIS_PACKAGE_NAME "Calcul de ZOLK")
    set(CPACK_NSIS_DISPLAY_NAME "Calcul de ZOLK")
    set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
    set(CPACK_NSIS_INSTALLED_ICON_NAME calcul-de-zolk.exe) # the icon Apps & features shows
    set(CPACK_NSIS_MUI_ICON ${ZOLK_ICON_DIR}/zolk.ico)
    set(CPACK_NSIS_MUI_UNIICON ${ZOLK_ICON_DIR}/zolk.ico)
    set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
    set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
    set(CPACK_NSIS_URL_INFO_ABOUT "https://zolk.fr")
    set(CPACK_NSIS_CONTACT "zolk@zolk.fr")
    include(CPack)
    return()
endif()

include(GNUInstallDirs)
set(ZOLK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/calcul-de-zolk)
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright DESTINATION ${ZOLK_DOC_DIR})
# A native package: its changelog is changelog.gz.
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/resources/debian/changelog > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/debian/changelog
    VERBATIM)
add_custom_target(zolk_changelog ALL DEPENDS ${changelog})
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
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zolk.fr")
include(CPack)
