#!/usr/bin/env bash
# Windows tests that make real windows in their own process, under Wine in an
# X session of their own.
#   window_test.sh WINE TEST.exe [GTEST OPTIONS...]
set -uo pipefail # no -e: the test's status is the script's, and Wine ends after a failure too
here=$(dirname "$0")
run() {
    # Wine processes left behind end before the X session does.
    trap 'wineserver -k 2>/dev/null' EXIT
    "$@"
}
export -f run
exec "$here/../support/x_session.sh" bash -c 'run "$@"' run "$@"
