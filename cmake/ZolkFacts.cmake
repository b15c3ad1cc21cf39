# The product's facts, each written here once. The Windows resource, the
# manifest, the desktop file, the AppStream data, the manual page, the
# packages and the code (through the generated zolk_product.h) all take them
# from these variables.
get_cmake_property(zolkNamesBeforeFacts VARIABLES)
set(ZOLK_DISPLAY_NAME "Calcul de ZOLK") # the window title too
set(ZOLK_EXECUTABLE_NAME calcul-de-zolk) # the program file and the package
# The copyright holder and publisher. The project holds no domain, so it has
# no homepage and no contact address, and the artefacts name none: where a
# format cannot do without an address (a Debian package's maintainer and
# changelog), it is ZOLK_NO_ADDRESS, on a domain reserved never to exist
# (RFC 2606), and the reverse-DNS id is on a domain reserved for examples.
set(ZOLK_AUTHORS "The authors of ${ZOLK_DISPLAY_NAME}")
set(ZOLK_NO_ADDRESS no-address@calcul-de-zolk.invalid)
set(ZOLK_APP_ID org.example.CalculDeZolk) # the reverse-DNS name the desktop knows the program by
set(ZOLK_RELEASE_DATE 2026-12-13) # of this version, as in resources/debian/changelog
set(ZOLK_COPYRIGHT_YEAR 2026)

set(ZOLK_CONTACT "${ZOLK_AUTHORS} <${ZOLK_NO_ADDRESS}>") # as resources/debian/changelog signs
set(ZOLK_COPYRIGHT "© ${ZOLK_COPYRIGHT_YEAR} ${ZOLK_AUTHORS}")

# The facts for C++, as constants in zolk_product.h: the target zolk::product.
configure_file(${CMAKE_CURRENT_LIST_DIR}/zolk_product.h.in ${CMAKE_BINARY_DIR}/product/zolk_product.h @ONLY)
add_library(zolk_product INTERFACE)
add_library(zolk::product ALIAS zolk_product)
target_include_directories(zolk_product INTERFACE ${CMAKE_BINARY_DIR}/product)

# The facts for the scripts (release.sh, sign-windows.sh), so that they read
# them instead of this file: product/facts in the build folder, a line
# NAME=value for each variable set above, and ZOLK_VERSION, project()'s.
get_cmake_property(zolkFactNames VARIABLES)
list(FILTER zolkFactNames INCLUDE REGEX "^ZOLK_")
list(REMOVE_ITEM zolkFactNames ${zolkNamesBeforeFacts})
set(zolkFacts "ZOLK_VERSION=${PROJECT_VERSION}\n")
foreach(name IN LISTS zolkFactNames)
    string(APPEND zolkFacts "${name}=${${name}}\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/product/facts "${zolkFacts}")
