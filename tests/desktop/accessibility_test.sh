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
# shellcheck disable=SC2317 # a false positive: wait_for calls it
orca_gone() { # orca_gone PID
    echo "Orca ($1) is still running"
    ! kill -0 "$1" 2>/dev/null
}
# shellcheck disable=SC2317 # a false positive: the EXIT trap calls it
cleanup() {
    # Orca runs under script: Orca itself ends too, not only script, and
    # by force if it is stuck and deaf to its end.
    local orca
    orca=$(cat "$work/orca.pid" 2>/dev/null)
    if [[ $orca =~ ^[1-9][0-9]*$ ]]; then
        kill "$orca" 2>/dev/null
        wait_for 10 "Orca to end" orca_gone "$orca" 2>/dev/null || kill -KILL "$orca" 2>/dev/null
    fi
    kill "${app_pid:-}" "${script_pid:-}" "${bus_pid:-}" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=../support/wait_for.sh
source "$here/../support/wait_for.sh"

# Orca's settings in a home of its own.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"
# What Orca says is read from its log, and no speech server speaks it. Where
# the machine has a voice (speech-dispatcher with an output module, as every
# desktop with a screen reader has), Orca would start that server, whose
# voice hangs in this session without a sound device: Orca then waits on it
# for good and hears nothing more. As on a machine without a voice, Orca
# goes on without a speech server: the server refuses to be started here.
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
echo DisableAutoSpawn >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
export NO_AT_BRIDGE=0 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus_pid=$!
gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true
# Orca buffers its log when it writes to a plain file: a terminal (script's
# pty) gets each line as it is said.
export ZOLK_ORCA_LOG=$work/orca.log
# The shell under script becomes Orca, and says its own id first.
script -qfc "echo \$\$ >'$work/orca.pid'; exec orca --replace -d braille -d braille-monitor -d main-window --debug-file=/dev/stdout" \
    "$ZOLK_ORCA_LOG" >/dev/null 2>&1 &
script_pid=$!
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
