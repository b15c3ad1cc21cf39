#!/usr/bin/env bash
# Runs COMMAND in an X session of its own (Xvfb, whichever display is free,
# with openbox managing the windows), then ends the session. COMMAND's status
# is the script's.
#   x_session.sh COMMAND...
# Nothing here sleeps for a guessed time: each step waits, up to a deadline,
# for the state it needs, and says what it saw when the deadline passes.
set -uo pipefail # no -e: the command's status is the script's, and the session ends after a failure too
work=$(mktemp -d)
cleanup() {
    kill "${wm_pid:-}" "${xvfb_pid:-}" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=wait_for.sh
source "$(dirname "$0")/wait_for.sh"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
wait_for 30 "Xvfb to give its display number" test -s "$work/display" || exit 1
DISPLAY=:$(cat "$work/display")
export DISPLAY
export XDG_RUNTIME_DIR=$work
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
# openbox loses a request to map a window that comes in before it is ready:
# a probe window is mapped again until openbox has taken it over.
start_probe() {
    xmessage -title zolk-probe probe >/dev/null 2>&1 &
    probe_pid=$!
}
start_probe
probe_managed() {
    local probe
    # A probe that could not reach the display as it started is started again.
    kill -0 "$probe_pid" 2>/dev/null || start_probe
    probe=$(xdotool search --name zolk-probe 2>/dev/null | head -1)
    [[ -n $probe ]] || { echo "no probe window yet"; return 1; }
    xprop -id "$probe" WM_STATE | grep -q Normal && return 0
    echo "openbox has not taken the probe window over"
    xdotool windowmap "$probe"
    return 1
}
wait_for 30 "openbox to manage the probe window" probe_managed || exit 1
kill "$probe_pid"

"$@"
