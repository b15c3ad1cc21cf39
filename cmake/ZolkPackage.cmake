# The Debian package: `cpack -G DEB` in the build folder.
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
set(CPACK_PACKAGE_NAME calcul-de-zolk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "L'équipe ZOLK")
set(CPACK_PACKAGE_CONTACT "L'équipe ZOLK <zolk@zolk.fr>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "greatest common divisor of two numbers, in French")
set(CPACK_PACKAGE_DESCRIPTION "Calcul de ZOLK is a small French desktop program: type two numbers,\npress Trouver, and it shows their greatest common divisor, found by\nrepeated subtraction.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own French texts: context menus and standard buttons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zolk.fr")
include(CPack)
