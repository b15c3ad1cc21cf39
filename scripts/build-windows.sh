#!/usr/bin/env bash
# Cross-builds the Windows program into build-windows/ (or the folder given)
# with Debian's mingw-w64, warnings as errors, then packs the NSIS installer
# and the portable zip there:
#   build-windows/calcul-de-zolk.exe
#   build-windows/calcul-de-zolk-<version>-win64.exe   the installer
#   build-windows/calcul-de-zolk-<version>-win64.zip
# With ZOLK_SIGN_PKCS12 and ZOLK_SIGN_PASSWORD_FILE it signs the program, the
# uninstaller and the installer (scripts/sign-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-windows}
jobs=$(scripts/jobs.sh)

cmake -S . -B "$build_dir" -G Ninja -DZOLK_WERROR=ON \
    --toolchain "$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DZOLK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j "$jobs"
scripts/sign-windows.sh --check
(cd "$build_dir" && cpack -G "NSIS;ZIP" >/dev/null)
