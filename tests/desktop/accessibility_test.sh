#!/usr/bin/env bash
# The real program on its own accessibility bus, read the way a screen
# reader reads it (accessibility_check.py, over AT-SPI), with Orca, the
# screen reader itself, listening: what it would say is in its debug log.
#   x_session.sh accessibility_test.sh PROGRAM
# It runs on the display of tests/support/x_session.sh.
set -uo pipefail # no -e: every check runs, and the session's processes end whatever failed
program=$1
here=$(cd "$(dirname "$0")" && pwd)

if [[ -z ${ZOLK_A11Y_SESSION:-} ]]; then
    # A session bus of our own, gone with this script.
    exec env ZOLK_A11Y_SESSION=1 dbus-run-session -- "$0" "$@"
fi

for tool in orca gsettings script; do
    command -v "$tool" >/dev/null || { echo "$tool not found: scripts/install-deps.sh test installs it" >&2; exit 1; }
done

work=$(mktemp -d)
cleanup() {
    kill "${app_pid:-}" "${orca_pid:-}" "${bus_pid:-}" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=../support/wait_for.sh
source "$here/../support/wait_for.sh"

# Orca's settings in a home of its own.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"
export NO_AT_BRIDGE=0 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus_pid=$!
gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true
# Orca buffers its log when it writes to a plain file: a terminal (script's
# pty) gets each line as it is said.
export ZOLK_ORCA_LOG=$work/orca.log
script -qfc "orca --replace -d braille -d braille-monitor -d main-window --debug-file=/dev/stdout" \
    "$ZOLK_ORCA_LOG" >/dev/null 2>&1 &
orca_pid=$!
wait_for 60 "Orca to start speaking" grep -aq "SPEECH OUTPUT: 'Screen reader on." "$ZOLK_ORCA_LOG" || exit 1
"$program" >"$work/program.log" 2>&1 &
app_pid=$!

/usr/bin/python3 "$here/accessibility_check.py"
status=$?
if [[ $status -ne 0 ]]; then
    echo "--- program output" >&2
    cat "$work/program.log" >&2
    echo "--- what Orca said" >&2
    grep -a "SPEECH OUTPUT" "$ZOLK_ORCA_LOG" >&2
fi
exit $status
