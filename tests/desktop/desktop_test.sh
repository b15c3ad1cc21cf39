#!/usr/bin/env bash
# The real program in a real X session (Xvfb with a window manager), driven
# like a user would: typed into with xdotool, Alt+T, Alt+F4.
#   x_session.sh desktop_test.sh PROGRAM ARTEFACT_DIR
# It runs on the display of tests/support/x_session.sh.
# Nothing here sleeps for a guessed time: every step waits, up to a deadline,
# for the state it needs to see, so a loaded machine only makes it slower.
set -uo pipefail # no -e: every check runs and counts its failure; the last line gives the count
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
not() { # not COMMAND...: succeeds when COMMAND fails, for a check of what must not be
    ! "$@"
}

work=$(mktemp -d)
cleanup() {
    kill "${app_pid:-}" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=../support/wait_for.sh
source "$(dirname "$0")/../support/wait_for.sh"

# For the steps everything after them depends on.
must() { # must DESCRIPTION COMMAND...
    "${@:2}" && return 0
    echo "FAIL: $1; stopping here" >&2
    kill -0 "${app_pid:-}" 2>/dev/null && echo "the program is running" >&2
    xwininfo -root -tree 2>&1 | grep -i zolk >&2
    tail -n 20 "$work/program.log" >&2
    exit 1
}

# --- observable state ----------------------------------------------------------
visible_windows() {
    xdotool search --onlyvisible --name 'Calcul de ZOLK' 2>/dev/null | wc -l
}

windows_are() { # windows_are COUNT
    local count
    count=$(visible_windows)
    echo "$count visible windows"
    [[ $count -eq $1 ]]
}

# A dialog of the program (a message or the progress) is up and has the focus.
dialog_active() {
    local count active
    count=$(visible_windows)
    active=$(xdotool getactivewindow 2>/dev/null)
    echo "$count visible windows, the active one is '$active' (the main window is $window)"
    [[ $count -ge 2 && -n $active && $active != "$window" ]]
}

main_window_active() {
    local active
    active=$(xdotool getactivewindow 2>/dev/null)
    echo "the active window is '$active', not $window"
    [[ $active == "$window" ]]
}

program_gone() {
    echo "process $app_pid is still there"
    ! kill -0 "$app_pid" 2>/dev/null
}

clipboard_holds_file() { # clipboard_holds_file FILE
    xclip -o -selection clipboard 2>/dev/null | cmp -s - "$1" && return 0
    echo "the clipboard holds $(xclip -o -selection clipboard 2>/dev/null | wc -c) bytes, not those of $1"
    return 1
}

# The clipboard is given a file by an xclip of our own that stays in the
# foreground: it ends when another program takes the clipboard over. So the
# program has handled every key sent before its Ctrl+C once that xclip is gone,
# and nothing is set in the clipboard while a Ctrl+V may still be waiting.
own_clipboard() { # own_clipboard FILE
    xclip -quiet -selection clipboard -i "$1" >/dev/null 2>&1 &
    clipboard_pid=$!
    wait_for 30 "the clipboard to take $1" clipboard_holds_file "$1"
}

clipboard_taken() {
    echo "the program has not taken the clipboard"
    ! kill -0 "$clipboard_pid" 2>/dev/null
}

# Copies the focused field into $work/copied, once the clipboard is ours.
# A short wait by default: an empty field copies nothing, and the caller
# polls again.
copy_focused_now() { # copy_focused_now [DEADLINE]
    xdotool key --clearmodifiers ctrl+a ctrl+c
    wait_for "${1:-5}" "the focused field to be copied" clipboard_taken || return 1
    xclip -o -selection clipboard >"$work/copied" 2>/dev/null
}

copy_focused() { # copy_focused [DEADLINE]
    printf 'marker' >"$work/marker"
    own_clipboard "$work/marker" && copy_focused_now "${1:-5}"
}

focused_holds() { # focused_holds TEXT
    copy_focused || return 1
    printf '%s' "$1" | cmp -s - "$work/copied" && return 0
    echo "the field holds '$(head -c 80 "$work/copied")' ($(wc -c <"$work/copied") bytes)"
    return 1
}

# A field of a megabyte takes its time to copy on a loaded machine: longer
# than the short wait for a field that may be empty.
focused_holds_file() { # focused_holds_file FILE
    copy_focused 30 || return 1
    cmp -s "$work/copied" "$1" && return 0
    echo "the field holds $(wc -c <"$work/copied") bytes starting '$(head -c 40 "$work/copied")'"
    return 1
}

find_window() {
    window=$(xdotool search --onlyvisible --class calcul-de-zolk 2>/dev/null | head -1)
    echo "no visible window of class calcul-de-zolk"
    [[ -n $window ]]
}

# The manager has taken the window over once it has listed what it allows.
managed() {
    xprop -id "$window" _NET_WM_ALLOWED_ACTIONS
    xprop -id "$window" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_CLOSE
}

activate_main_window() {
    xdotool windowactivate "$window" 2>/dev/null
    wait_for 30 "the main window to become active" main_window_active
}

start_program() { # start_program [ARGUMENT...]
    "$program" "$@" >"$work/program.log" 2>&1 &
    app_pid=$!
    must "the window shows on $DISPLAY" wait_for 30 "the window to be mapped" find_window
    must "the window manager takes the window" wait_for 30 "the window manager" managed
    must "the window takes the focus" activate_main_window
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

# r's place: three quarters across and down the client area.
pointer_on_r() {
    # shellcheck disable=SC2034 # a false positive: the eval sets them all, local keeps them here
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --window "$window" $((WIDTH * 3 / 4)) $((HEIGHT * 3 / 4))
}

# A click in r gives it the focus, and r is copied. While a press is being
# worked on the program swallows every key and click, so a Tab sent after
# Alt+T may be lost on a loaded machine; each look clicks again instead.
r_holds() { # r_holds TEXT
    pointer_on_r
    xdotool click 1
    focused_holds "$1"
}

# After a press: r is awaited to hold TEXT, and ends with the focus.
r_becomes() { # r_becomes TEXT
    wait_for 30 "r to hold '$1'" r_holds "$1"
}

# After a failing press: the message shows, Return dismisses it, the program
# goes on with the focus back on the field at fault, its text whole, and r
# still holds 6.
expect_failure() { # expect_failure NAME FILE_AT_FAULT TABS_TO_R
    check "a message box shows ($1)" wait_for 30 "the message box" dialog_active
    import -window root "$artefacts/$1.png"
    xdotool key Return
    check "Return dismisses the message ($1)" wait_for 30 "the message to close" windows_are 1
    check "still running ($1)" kill -0 "$app_pid"
    activate_main_window
    check "the focus is back on the field at fault ($1)" wait_for 120 "the field at fault" focused_holds_file "$2"
    # shellcheck disable=SC2086 # the keys are words of their own
    xdotool key $3
    check "r kept its text ($1)" wait_for 30 "r to hold 6" focused_holds 6
}

# The client area of a window on the screen, as "left top width height": where
# the program puts it, whatever frame the window manager adds around it.
# xwininfo's absolute corner, not xdotool's: xdotool getwindowgeometry adds
# the frame's left and top edges once more to the place of a managed window.
client_of() { # client_of WINDOW
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { if (x != "" && y != "" && w != "" && h != "") print x, y, w, h }'
}

# The frame of a window, as "left top right bottom", title bar included,
# then the top of its client area.
frame_of() { # frame_of WINDOW
    local x y width height extents left right top bottom
    read -r x y width height <<<"$(client_of "$1")"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ,)
    read -r left right top bottom <<<"$extents"
    echo "$((x - ${left:-0})) $((y - ${top:-0})) $((x + width + ${right:-0})) $((y + height + ${bottom:-0})) $y"
}

# The progress dialog leaves the main window's title bar free to drag it by.
title_bar_free() {
    local dialog
    dialog=$(xdotool getactivewindow 2>/dev/null)
    read -r left top right _ client_top <<<"$(frame_of "$window")"
    read -r d_left d_top d_right d_bottom _ <<<"$(frame_of "$dialog")"
    echo "title bar ($left,$top)-($right,$client_top), dialog ($d_left,$d_top)-($d_right,$d_bottom)"
    ((d_right <= left || d_left >= right || d_bottom <= top || d_top >= client_top))
}

start_program

# --- window properties -----------------------------------------------------
props=$(xprop -id "$window")
actions=$(grep _NET_WM_ALLOWED_ACTIONS <<<"$props")
check "no maximise action ($actions)" not grep -q MAXIMIZE <<<"$actions"
check "a close action ($actions)" grep -q _NET_WM_ACTION_CLOSE <<<"$actions"
check "a minimise action ($actions)" grep -q _NET_WM_ACTION_MINIMIZE <<<"$actions"
min=$(grep 'program specified minimum size' <<<"$props" | grep -o '[0-9]* by [0-9]*')
max=$(grep 'program specified maximum size' <<<"$props" | grep -o '[0-9]* by [0-9]*')
check "fixed size ($min / $max)" test -n "$min" -a "$min" = "$max"
icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
check "an icon of 16 pixels ($icons)" grep -q '16 x 16' <<<"$icons"
check "an icon of 32 pixels ($icons)" grep -q '32 x 32' <<<"$icons"
check "WM_CLASS" grep -q 'WM_CLASS(STRING) = "calcul-de-zolk", "calcul-de-zolk"' <<<"$props"

# The program centres its client area on the 1024 x 768 screen, which has no
# panel to leave room for, and asks the manager to keep it there (static
# gravity): the manager adds its frame around it, of any height. The centre
# is a half pixel off for an odd size.
centred() {
    local x y width height
    read -r x y width height <<<"$(client_of "$window")"
    [[ -n $height ]] || { echo "no geometry of window $window"; return 1; }
    local dx=$((2 * x + width - 1024)) dy=$((2 * y + height - 768))
    echo "the client area ${width}x$height at ($x, $y): its centre is off by ($dx, $dy) half pixels"
    ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1))
}
check "centred" wait_for 30 "the window to be centred" centred

import -window root "$artefacts/start.png"

# --- typing at once replaces the start text of a ------------------------------
xdotool type --delay 15 12
check "typing at start replaces ZOLK 1" wait_for 30 "a to hold 12" focused_holds 12

# --- a press with Alt+T -----------------------------------------------------
press_pair 12 18
check "12 and 18 give 6" r_becomes 6
import -window root "$artefacts/result.png"

# --- a result too long for r has a tooltip --------------------------------------
tooltip_shown() {
    local id
    for id in $(xdotool search --onlyvisible --class calcul-de-zolk 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && return 0
    done
    echo "no tooltip window among $(xdotool search --onlyvisible --class calcul-de-zolk | wc -l) windows"
    return 1
}
# Forty digits are wider than r in any font, where thirteen fit in some
# (Noto Sans's digits are narrower than DejaVu Sans's).
wide=$(printf '7%.0s' {1..40})
xdotool key shift+Tab shift+Tab shift+Tab # from r back to a
press_pair "$wide" "$wide"
check "a long pair gives a's own text" r_becomes "$wide"
# The click in r left the pointer there and hid any tip; the tip comes with
# the next move of the pointer inside r.
xdotool mousemove_relative -- 4 0
check "the long result has a tooltip" wait_for 30 "the tooltip" tooltip_shown
import -window root "$artefacts/tooltip.png"
xdotool mousemove 0 0
xdotool key shift+Tab shift+Tab shift+Tab # from r back to a
press_pair 12 18
check "12 and 18 give 6 again" r_becomes 6

# --- a failure is reported and the program goes on ------------------------------
xdotool key shift+Tab shift+Tab shift+Tab # back to a
press_pair 12abc 18
printf '12abc' >"$work/12abc"
expect_failure failure "$work/12abc" "Tab Tab Tab"

# --- hostile pastes through the real clipboard -----------------------------------
# 1 MB of digits into a, emoji and right-to-left text into b: the message
# shows, and a, b and r keep their texts to the last character.
head -c 1000000 /dev/zero | tr '\0' 7 >"$work/digits"
printf '😀 مرحبا' >"$work/hostile"
paste_file() { # paste_file FILE
    own_clipboard "$1" || return 1
    xdotool key --clearmodifiers ctrl+a ctrl+v
    copy_focused_now 60 || return 1
    cmp -s "$work/copied" "$1" || {
        echo "the field holds $(wc -c <"$work/copied") bytes starting '$(head -c 40 "$work/copied")'" >&2
        return 1
    }
}
xdotool key shift+Tab shift+Tab shift+Tab # from r back to a
check "1 MB of digits pasted into a" paste_file "$work/digits"
xdotool key Tab
check "emoji and right-to-left text pasted into b" paste_file "$work/hostile"
xdotool key alt+t
# a reads greater and is converted first: its 1 MB of digits overflow.
expect_failure hostile "$work/digits" "Tab Tab Tab"
xdotool key shift+Tab shift+Tab
check "b kept its emoji and right-to-left text" wait_for 30 "b to hold the text" focused_holds_file "$work/hostile"

# --- Alt+F4 ends the program ---------------------------------------------------
xdotool key alt+F4
check "Alt+F4 ends the program" wait_for 30 "the program to end" program_gone

# --- Qt's own options change nothing; Esc cancels a long run --------------------
start_program -qwindowtitle "Autre titre" -reverse -style windows
title=$(xprop -id "$window" _NET_WM_NAME)
check "the title stays without Qt's options ($title)" grep -q '= "Calcul de ZOLK"$' <<<"$title"
press_pair 1 999999999999999
check "the progress dialog shows" wait_for 30 "the progress dialog" dialog_active
import -window root "$artefacts/progress.png"
xdotool key Escape
check "Esc closes the progress dialog" wait_for 30 "the progress dialog to close" windows_are 1
activate_main_window
xdotool key shift+Tab # back to a: the window takes input again
press_pair 12 18
check "after Esc, 12 and 18 give 6" r_becomes 6

# --- the progress dialog's place, and Esc from the main window ---------------
xdotool key shift+Tab shift+Tab shift+Tab # from r back to a
press_pair 1 999999999999999
check "the progress dialog shows again" wait_for 30 "the progress dialog" dialog_active
check "the progress dialog leaves the title bar free" wait_for 30 "the dialog's place" title_bar_free
activate_main_window
xdotool key Escape
check "Esc in the main window stops the run" wait_for 30 "the progress dialog to close" windows_are 1

# --- closing while a long run goes on ----------------------------------------
activate_main_window
xdotool key alt+t # a and b still hold the long pair
check "the progress dialog shows once more" wait_for 30 "the progress dialog" dialog_active
activate_main_window
xdotool key --window "$window" alt+F4 2>/dev/null
check "closing mid-run ends the program promptly" wait_for 10 "the program to end" program_gone

echo "desktop: $passes passed, $failures failed"
[[ $failures -eq 0 ]]
