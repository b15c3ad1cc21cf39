#!/usr/bin/env bash
# Runs COMMAND in a Wayland session of its own: weston, with Xwayland when
# asked, then ends the session. COMMAND's status is the script's.
#   wayland_session.sh [--xwayland] [--scale=N] COMMAND...
#
# weston draws into a window of a hidden Xvfb, whose keyboard and pointer are
# weston's seat: xdotool on $ZOLK_SEAT_DISPLAY types and clicks into the
# session as a user would. The program never sees that display: COMMAND gets
# the session's own environment, XDG_SESSION_TYPE=wayland and WAYLAND_DISPLAY,
# and DISPLAY only with --xwayland, naming Xwayland's display.
# screenshot.sh FILE, beside this script, saves the output (weston runs with
# --debug for weston-screenshooter).
# Nothing here sleeps for a guessed time: each step waits, up to a deadline,
# for the state it needs, and says what it saw when the deadline passes.
set -uo pipefail # no -e: the command's status is the script's, and the session ends after a failure too
xwayland=false
scale=1
while [[ ${1:-} == --* ]]; do
    case $1 in
    --xwayland) xwayland=true ;;
    --scale=*) scale=${1#--scale=} ;;
    *)
        echo "unknown option $1" >&2
        exit 2
        ;;
    esac
    shift
done

work=$(mktemp -d)
cleanup() {
    kill "${weston_pid:-}" 2>/dev/null
    wait "${weston_pid:-}" 2>/dev/null
    kill "${xvfb_pid:-}" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/wait_for.sh
source "$here/../support/wait_for.sh"

for tool in weston weston-screenshooter Xvfb xdotool; do
    command -v "$tool" >/dev/null || {
        echo "$tool not found: scripts/install-deps.sh test installs it" >&2
        exit 1
    }
done
if $xwayland; then
    command -v Xwayland >/dev/null || {
        echo "Xwayland not found: scripts/install-deps.sh test installs it" >&2
        exit 1
    }
    # weston's Xwayland listens in the X servers' common socket folder, which
    # only a running X server would have made.
    [[ -d /tmp/.X11-unix ]] || mkdir -m 1777 /tmp/.X11-unix || exit 1
fi

# The compositor's screen: large enough for weston's output at any scale.
Xvfb -displayfd 3 -screen 0 "$((1024 * scale))x$((768 * scale))x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
wait_for 30 "Xvfb to give its display number" test -s "$work/display" || exit 1
seat_display=:$(cat "$work/display")

# A plain background, no panel, no on-screen keyboard popping up under a
# focused field, and no animations: the windows are all there is on the
# screenshots, and they show at once.
cat >"$work/weston.ini" <<INI
[core]
idle-time=0
[input-method]
path=
[shell]
background-color=0xff204a87
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
INI

runtime=$work/runtime
mkdir -m 700 "$runtime"
options=(--backend=x11-backend.so --use-pixman --width=1024 --height=768 "--scale=$scale"
    --socket=wayland-zolk --debug "--config=$work/weston.ini" "--log=$work/weston.log" "--logger-scopes=log,proto")
$xwayland && options+=(--xwayland)
env -u WAYLAND_DISPLAY DISPLAY="$seat_display" XDG_RUNTIME_DIR="$runtime" weston "${options[@]}" \
    >"$work/weston.out" 2>&1 &
weston_pid=$!

export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-zolk XDG_SESSION_TYPE=wayland
export ZOLK_SEAT_DISPLAY=$seat_display ZOLK_WESTON_LOG=$work/weston.log
unset DISPLAY QT_QPA_PLATFORM

compositor_answers() {
    kill -0 "$weston_pid" 2>/dev/null || {
        echo "weston ended:"
        tail -5 "$work/weston.out" "$work/weston.log"
        exit 1
    }
    "$here/screenshot.sh" "$work/first.png"
}
wait_for 30 "weston to take a screenshot" compositor_answers || exit 1

if $xwayland; then
    xserver_display() {
        grep -o 'xserver listening on display :[0-9]*' "$work/weston.log" | grep -o ':[0-9]*$'
    }
    wait_for 30 "weston to open Xwayland's display" xserver_display || exit 1
    DISPLAY=$(xserver_display)
    export DISPLAY
    # weston starts Xwayland when the first X client knocks.
    wait_for 30 "Xwayland to answer on $DISPLAY" xprop -root _NET_SUPPORTING_WM_CHECK || exit 1
fi

"$@"
