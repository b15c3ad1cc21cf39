#!/usr/bin/env bash
# Cross-builds the Windows program with Debian's mingw-w64, warnings as
# errors, then packs the NSIS installer and the portable zip next to it:
#   scripts/build-windows.sh            the preset windows, in build-windows/,
#                                       with the tests (scripts/test-windows.sh)
#   scripts/build-windows.sh --release  the preset release-windows, in
#                                       build-release-windows/, without them
# The folder then holds:
#   calcul-de-zolk.exe
#   calcul-de-zolk-<version>-win64.exe   the installer
#   calcul-de-zolk-<version>-win64.zip
# With ZOLK_SIGN_PKCS12 and ZOLK_SIGN_PASSWORD_FILE it signs the program, the
# uninstaller and the installer (scripts/sign-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
case ${1:-} in
'') preset=windows ;;
--release) preset=release-windows ;;
*)
    echo "usage: scripts/build-windows.sh [--release]" >&2
    exit 2
    ;;
esac

scripts/build.sh "$preset"
scripts/sign-windows.sh --check
cpack --preset "$preset" >/dev/null
