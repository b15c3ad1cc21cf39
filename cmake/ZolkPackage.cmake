# The packages, made by `cpack` in the build folder: the Debian package on
# Linux; on Windows an NSIS installer and a portable zip.
set(CPACK_PACKAGE_NAME ${ZOLK_EXECUTABLE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${ZOLK_VENDOR}")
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
    # The installer is a 64-bit program: makensis makes 32-bit ones unless
    # told, and 64-bit Windows needs no 32-bit layer for it.
    set(CPACK_GENERATOR NSIS ZIP)
    set(CPACK_PACKAGE_FILE_NAME ${ZOLK_EXECUTABLE_NAME}-${PROJECT_VERSION}-win64)
    set(CPACK_PACKAGE_INSTALL_DIRECTORY "${ZOLK_DISPLAY_NAME}")
    set(CPACK_PACKAGE_EXECUTABLES ${ZOLK_EXECUTABLE_NAME} "${ZOLK_DISPLAY_NAME}") # the Start-menu shortcut
    # The installer's version record, so that its Properties are not empty.
    # Double quotes do not survive CPackConfig.cmake: NSIS quotes with backticks here.
    string(JOIN "\n" CPACK_NSIS_DEFINES
        "Target amd64-unicode"
        "VIProductVersion ${PROJECT_VERSION}"
        "VIFileVersion ${PROJECT_VERSION}"
        "VIAddVersionKey /LANG=1036 ProductName `${ZOLK_DISPLAY_NAME}`"
        "VIAddVersionKey /LANG=1036 ProductVersion ${PROJECT_VERSION}"
        "VIAddVersionKey /LANG=1036 FileVersion ${PROJECT_VERSION}"
        "VIAddVersionKey /LANG=1036 FileDescription `Installation de ${ZOLK_DISPLAY_NAME}`"
        "VIAddVersionKey /LANG=1036 CompanyName `${ZOLK_VENDOR}`"
        "VIAddVersionKey /LANG=1036 LegalCopyright `${ZOLK_COPYRIGHT}`"
        "VIAddVersionKey /LANG=1036 OriginalFilename ${ZOLK_EXECUTABLE_NAME}-${PROJECT_VERSION}-win64.exe"
        # Our name, not the build tool's, at the foot of each page
        # (CPACK_NSIS_BRANDING_TEXT adds /TRIM, which makensis refuses off Windows).
        "BrandingText `${ZOLK_DISPLAY_NAME} ${PROJECT_VERSION}`"
        # No file times in the installer's data: the same installer whenever it is made.
        "SetDateSave off"
        # The uninstaller, written into the installer, and then the installer
        # itself are signed as they are made (scripts/sign-windows.sh).
        "!uninstfinalize `'${PROJECT_SOURCE_DIR}/scripts/sign-windows.sh' '%1'`"
        "!finalize `'${PROJECT_SOURCE_DIR}/scripts/sign-windows.sh' '%1'`")
    set(CPACK_NSIS_MUI_FINISHPAGE_RUN ${ZOLK_EXECUTABLE_NAME}.exe)
    # CPackConfig.cmake is read as CMake code again: each backslash is written twice.
    set(uninstallKey "Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\${ZOLK_DISPLAY_NAME}")
    string(JOIN "\n" CPACK_NSIS_EXTRA_INSTALL_COMMANDS
        "WriteRegStr SHCTX `${uninstallKey}` InstallLocation `$INSTDIR`"
        "SectionGetSize 0 $0"
        "WriteRegDWORD SHCTX `${uninstallKey}` EstimatedSize $0"
        # cpack writes these two as texts; Windows reads DWORDs.
        "WriteRegDWORD SHCTX `${uninstallKey}` NoModify 1"
        "WriteRegDWORD SHCTX `${uninstallKey}` NoRepair 1")
    # Nothing of ours left in the registry: the key cpack writes under the
    # vendor's name goes, and the vendor's too when nothing else is in it.
    string(JOIN "\n" CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
        "DeleteRegKey SHCTX `Software\\\\${ZOLK_VENDOR}\\\\${ZOLK_DISPLAY_NAME}`"
        "DeleteRegKey /ifempty SHCTX `Software\\\\${ZOLK_VENDOR}`")
    # The program is signed in the staging folder, before it is packed (ZolkCPackNormalize.cmake).
    set(CPACK_ZOLK_SIGN_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/sign-windows.sh)
    # The notices of what the program links in, and our licence, next to it.
    include(${CMAKE_CURRENT_LIST_DIR}/ZolkNotices.cmake)
    install(FILES ${ZOLK_NOTICES_FILE} DESTINATION .)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
    # CMake writes the script in UTF-8; without a byte-order mark makensis would read it in the host's code page.
    set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS -INPUTCHARSET UTF8)
    set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
    set(CPACK_NSIS_PACKAGE_NAME "${ZOLK_DISPLAY_NAME}")
    set(CPACK_NSIS_DISPLAY_NAME "${ZOLK_DISPLAY_NAME}")
    set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
    set(CPACK_NSIS_INSTALLED_ICON_NAME ${ZOLK_EXECUTABLE_NAME}.exe) # the icon Apps & features shows
    set(CPACK_NSIS_MUI_ICON ${ZOLK_ICON_DIR}/zolk.ico)
    set(CPACK_NSIS_MUI_UNIICON ${ZOLK_ICON_DIR}/zolk.ico)
    set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
    set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
    set(CPACK_NSIS_URL_INFO_ABOUT "${ZOLK_URL}")
    set(CPACK_NSIS_CONTACT "${ZOLK_CONTACT_EMAIL}")
    include(CPack)
    return()
endif()

include(GNUInstallDirs)
set(ZOLK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${ZOLK_EXECUTABLE_NAME})
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${ZOLK_DOC_DIR})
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
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZOLK_URL}")
include(CPack)
