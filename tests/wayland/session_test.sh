#!/usr/bin/env bash
# The real program in the Wayland session of wayland_session.sh, checked by
# wayland_check.py MODE over AT-SPI, weston's seat, protocol log and
# screenshots (left in ARTEFACTS). The program must say nothing on its
# terminal meanwhile.
#   wayland_session.sh [OPTIONS] session_test.sh MODE PROGRAM ARTEFACTS
# MODE native and scale run the program with no X display at all; xwayland
# runs it with the session's DISPLAY, then checks that a QT_QPA_PLATFORM of
# the user's own still wins.
set -uo pipefail # no -e: every check runs and counts its failure, and the session ends whatever failed
mode=$1
program=$2
artefacts=$3
here=$(cd "$(dirname "$0")" && pwd)

if [[ -z ${ZOLK_A11Y_SESSION:-} ]]; then
    # A session bus of our own, gone with this script.
    exec env ZOLK_A11Y_SESSION=1 dbus-run-session -- "$0" "$@"
fi

# shellcheck source=../support/wait_for.sh
source "$here/../support/wait_for.sh"
rm -rf "$artefacts"
mkdir -p "$artefacts"
work=$(mktemp -d)
# shellcheck disable=SC2317 # a false positive: the EXIT trap calls it
cleanup() {
    kill "${app_pid:-}" "${bus_pid:-}" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export NO_AT_BRIDGE=0 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
# What Qt warns goes to the log below, not to the journal as when no terminal is there.
export QT_FORCE_STDERR_LOGGING=1
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus_pid=$!
if [[ $mode == xwayland ]]; then
    [[ -n ${DISPLAY:-} ]] || {
        echo "FAIL: no Xwayland display in this session" >&2
        exit 1
    }
    "$program" >"$work/program.log" 2>&1 &
else
    env -u DISPLAY "$program" >"$work/program.log" 2>&1 &
fi
app_pid=$!
export ZOLK_PROGRAM_PID=$app_pid

/usr/bin/python3 "$here/wayland_check.py" "$mode" "$artefacts"
status=$?
if [[ -s $work/program.log ]]; then
    echo "FAIL: the program wrote on its terminal:" >&2
    cat "$work/program.log" >&2
    status=1
fi

if [[ $mode == xwayland ]]; then
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null
    # The user's own choice wins over Xwayland: natively on Wayland, the
    # window is weston's xdg toplevel and no X window.
    titled=$(grep -c 'rq xdg_toplevel@[0-9]*\.set_title("Calcul de ZOLK")' "$ZOLK_WESTON_LOG")
    QT_QPA_PLATFORM=wayland "$program" >"$work/program.log" 2>&1 &
    app_pid=$!
    # shellcheck disable=SC2317 # a false positive: wait_for calls it
    native_window() {
        local now
        now=$(grep -c 'rq xdg_toplevel@[0-9]*\.set_title("Calcul de ZOLK")' "$ZOLK_WESTON_LOG")
        ((now > titled)) || { echo "no new Wayland window titled Calcul de ZOLK (X windows: $(xdotool search --onlyvisible --name '^Calcul de ZOLK$'))"; return 1; }
    }
    if wait_for 30 "the window natively on Wayland with QT_QPA_PLATFORM=wayland" native_window \
        && [[ -z $(xdotool search --onlyvisible --name '^Calcul de ZOLK$') ]]; then
        echo "ok: a QT_QPA_PLATFORM of the user's own is left alone"
    else
        echo "FAIL: a QT_QPA_PLATFORM of the user's own is left alone"
        status=1
    fi
fi
exit $status
