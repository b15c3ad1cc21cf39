# GoogleTest built from Debian's sources (googletest) with a cross build,
# which has no GoogleTest of its own: the Windows and the WebAssembly tests.
# GTest::gtest_main then links as on the host. A build without threads sets
# gtest_disable_pthreads first.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
