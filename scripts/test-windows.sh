#!/usr/bin/env bash
# Builds the Windows program, its installer and its zip (build-windows.sh),
# then runs every test labelled `windows` under Wine: the unit tests, the
# program file's checks, the driven window and the installer.
#   ZOLK_SHOTS_DIR=DIR scripts/test-windows.sh   also keeps screenshots in DIR
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
scripts/build-windows.sh
ctest --preset windows -j "$(scripts/jobs.sh)"
