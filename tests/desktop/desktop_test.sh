#!/usr/bin/env bash
# The real program in a real X session (Xvfb with a window manager), driven
# like a user would: typed into with xdotool, Alt+T, Alt+F4.
#   desktop_test.sh PROGRAM ARTEFACT_DIR
set -uo pipefail
program=$1
artefacts=$2
mkdir -p "$artefacts"

failures=0
passes=0
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        passes=$((passes + 1))
    else
        failures=$((failures + 1))
        echo "FAIL: $what" >&2
    fi
}

work=$(mktemp -d)
cleanup() {
    kill "${app_pid:-}" "${wm_pid:-}" "${xvfb_pid:-}" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, whichever number is free.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export XDG_RUNTIME_DIR=$work
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
sleep 0.5 # the manager announces itself a moment before it manages new windows

start_program() {
    "$program" >"$work/program.log" 2>&1 &
    app_pid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --class calcul-de-zolk | head -1)
    [[ -n $window ]] || { echo "the window did not show on $DISPLAY" >&2; cat "$work/program.log" >&2; xwininfo -root -tree | grep -i zolk >&2; cat "$work/openbox.log" >&2; kill -0 "$wm_pid" && echo "wm alive" >&2; exit 1; }
    xdotool windowactivate --sync "$window" 2>/dev/null
    sleep 0.3
}

# Replaces the text of the field that has the focus.
type_text() {
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 15 -- "$1"
}

# From a: types a pair into a and b and presses Alt+T.
press_pair() {
    type_text "$1"
    xdotool key Tab
    type_text "$2"
    xdotool key alt+t
}

# The text of r, read through the clipboard: Tab from b goes to Trouver, then r.
read_r() {
    xdotool key Tab Tab
    xdotool key ctrl+a ctrl+c
    sleep 0.2
    xclip -o -selection clipboard 2>/dev/null
}

ends_within() { # ends_within SECONDS
    for _ in $(seq $(($1 * 10))); do
        kill -0 "$app_pid" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

visible_windows() {
    xdotool search --onlyvisible --name 'Calcul de ZOLK' 2>/dev/null | wc -l
}

# After a failing press: the message shows, Return dismisses it, the program
# goes on, and r still holds 6.
expect_failure() { # expect_failure NAME
    check "a message box shows ($1)" test "$(visible_windows)" -ge 2
    import -window root "$artefacts/$1.png"
    xdotool key Return
    sleep 0.3
    check "still running ($1)" kill -0 "$app_pid"
    xdotool windowactivate --sync "$window" 2>/dev/null
    local r
    r=$(read_r)
    check "r kept its text ($1, got '$r')" test "$r" = 6
}

start_program

# --- window properties -----------------------------------------------------
props=$(xprop -id "$window")
check "no maximise action" bash -c "! grep -q MAXIMIZE <<<\"\$1\"" _ "$(grep _NET_WM_ALLOWED_ACTIONS <<<"$props")"
check "close and minimise actions" grep -q '_NET_WM_ACTION_CLOSE.*\|_NET_WM_ACTION_MINIMIZE' <<<"$props"
min=$(grep 'program specified minimum size' <<<"$props" | grep -o '[0-9]* by [0-9]*')
max=$(grep 'program specified maximum size' <<<"$props" | grep -o '[0-9]* by [0-9]*')
check "fixed size ($min / $max)" test -n "$min" -a "$min" = "$max"
icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
check "icons 16 and 32 ($icons)" bash -c '[[ $1 == *"16 x 16"* && $1 == *"32 x 32"* ]]' _ "$icons"
check "WM_CLASS" grep -q 'WM_CLASS(STRING) = "calcul-de-zolk", "calcul-de-zolk"' <<<"$props"

eval "$(xdotool getwindowgeometry --shell "$window")"
centre_x=$((X + WIDTH / 2))
centre_y=$((Y + HEIGHT / 2))
check "centred ($centre_x, $centre_y)" test $((centre_x - 512)) -ge -2 -a $((centre_x - 512)) -le 2 \
    -a $((centre_y - 384)) -ge -20 -a $((centre_y - 384)) -le 20

import -window root "$artefacts/start.png"

# --- a press with Alt+T -----------------------------------------------------
press_pair 12 18
sleep 0.5
import -window root "$artefacts/result.png"
r=$(read_r)
check "12 and 18 give 6 (got '$r')" test "$r" = 6

# --- a failure is reported and the program goes on ------------------------------
xdotool key shift+Tab shift+Tab shift+Tab # back to a
press_pair 12abc 18
sleep 0.7
expect_failure failure

# --- hostile pastes through the real clipboard -----------------------------------
# 1 MB of digits into a, emoji and right-to-left text into b: the message
# shows, and a, b and r keep their texts to the last character.
head -c 1000000 /dev/zero | tr '\0' 7 >"$work/digits"
printf '😀 مرحبا' >"$work/hostile"
paste_file() {
    xclip -selection clipboard -i "$1"
    xdotool key --clearmodifiers ctrl+a ctrl+v
    sleep 0.5
}
copy_focused() {
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    xclip -o -selection clipboard 2>/dev/null
}
xdotool key shift+Tab shift+Tab shift+Tab # from r back to a
paste_file "$work/digits"
xdotool key Tab
paste_file "$work/hostile"
xdotool key alt+t
sleep 1
expect_failure hostile
xdotool key shift+Tab shift+Tab shift+Tab
check "a kept its 1 MB of digits" cmp -s <(copy_focused) "$work/digits"
xdotool key Tab
check "b kept its emoji and right-to-left text" cmp -s <(copy_focused) "$work/hostile"

# --- Alt+F4 ends the program ---------------------------------------------------
xdotool key alt+F4
check "Alt+F4 ends the program" ends_within 5

# --- Esc cancels a long run ------------------------------------------------------
start_program
start_long_run() { # from a
    press_pair 1 999999999999999
    sleep 1.2
}
start_long_run
check "the progress dialog shows" test "$(visible_windows)" -ge 2
import -window root "$artefacts/progress.png"
xdotool key Escape
sleep 0.5
check "Esc closes the progress dialog" test "$(visible_windows)" -eq 1
xdotool windowactivate --sync "$window" 2>/dev/null
xdotool key shift+Tab # back to a: the window takes input again
press_pair 12 18
sleep 0.5
r=$(read_r)
check "after Esc, 12 and 18 give 6 (got '$r')" test "$r" = 6

# --- closing while a long run goes on ----------------------------------------
xdotool key shift+Tab shift+Tab shift+Tab # from r back to a
start_long_run
check "the progress dialog shows again" test "$(visible_windows)" -ge 2
xdotool windowactivate --sync "$window" 2>/dev/null
xdotool key --window "$window" alt+F4 2>/dev/null
check "closing mid-run ends the program promptly" ends_within 5

echo "desktop: $passes passed, $failures failed"
[[ $failures -eq 0 ]]
