#!/usr/bin/env bash
# The real program on its own accessibility bus, read the way a screen
# reader reads it (accessibility_check.py, over AT-SPI).
#   x_session.sh accessibility_test.sh PROGRAM
# It runs on the display of tests/support/x_session.sh.
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)

if [[ -z ${ZOLK_A11Y_SESSION:-} ]]; then
    # A session bus of our own, gone with this script.
    exec env ZOLK_A11Y_SESSION=1 dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d)
cleanup() {
    kill "${app_pid:-}" "${bus_pid:-}" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export NO_AT_BRIDGE=0 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus_pid=$!
"$program" >"$work/program.log" 2>&1 &
app_pid=$!

/usr/bin/python3 "$here/accessibility_check.py"
status=$?
if [[ $status -ne 0 ]]; then
    echo "--- program output" >&2
    cat "$work/program.log" >&2
fi
exit $status
