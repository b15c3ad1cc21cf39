#!/usr/bin/env bash
# In a fresh minimal Debian (a throwaway chroot, as root): installs the package
# with apt as the README says, then checks that the program starts there.
#   start_installed.sh PACKAGE_FILE
# Run by scripts/test-in-debian.sh --deb, from a folder holding this script
# and tests/support/ beside it.
#  1. apt installs the package and what it depends on, nothing recommended:
#     its Depends alone must be enough;
#  2. before anything else is installed, every library the program and Qt's X
#     platform plugin load is there;
#  3. with an X server and a window manager added, the command of the menu
#     entry opens the window, and the program ends when asked to.
# Each wait has a deadline and says what it last saw.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/wait_for.sh
source "$here/../support/wait_for.sh"

# start_installed.sh --window COMMAND TITLE, on the display of x_session.sh:
# COMMAND opens a window named TITLE, and Alt+F4 there ends the program.
if [[ ${1:-} == --window ]]; then
    command=$2
    title=$3
    log=$(mktemp)
    # shellcheck disable=SC2086 # split into words as the menu does
    $command >"$log" 2>&1 &
    pid=$!
    # shellcheck disable=SC2317 # a false positive: wait_for calls it
    window_up() {
        kill -0 "$pid" 2>/dev/null || { echo "the program ended: $(tail -n 5 "$log")"; return 1; }
        window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1)
        [[ -n $window ]] || { echo "no visible window named '$title' yet"; return 1; }
    }
    wait_for 60 "the window '$title' of '$command'" window_up || { kill "$pid" 2>/dev/null; exit 1; }
    echo "'$command' opened its window '$title' ($(xwininfo -id "$window" | sed -n 's/.*-geometry //p'))"
    timeout 30 xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
    # shellcheck disable=SC2317 # a false positive: wait_for calls it
    ended() { ! kill -0 "$pid" 2>/dev/null || { echo "still running"; return 1; }; }
    wait_for 30 "the program to end on Alt+F4" ended || { kill -KILL "$pid"; exit 1; }
    wait "$pid" || { echo "the program ended with status $?: $(tail -n 5 "$log")" >&2; exit 1; }
    echo "Alt+F4 ended it"
    exit 0
fi

package=$1
export DEBIAN_FRONTEND=noninteractive

echo "== apt-get install $package"
apt-get update -qq --error-on=any
apt-get install -y -qq --no-install-recommends "$package" >/dev/null
name=$(dpkg-deb -f "$package" Package)
dpkg-query -W -f='${Status} ${Version}\n' "$name" | grep '^install ok installed' || {
    echo "$name is not installed" >&2
    exit 1
}

echo "== libraries"
desktop_file=$(dpkg -L "$name" | grep -E '^/usr/share/applications/[^/]+\.desktop$' | head -1)
[[ -n $desktop_file ]] || { echo "no menu entry in $name" >&2; exit 1; }
# The command as the menu runs it, without the field codes (%f, %U…).
command=$(sed -n 's/^Exec=//p' "$desktop_file" | head -1 | sed 's/ *%[a-zA-Z]//g')
program=$(command -v "${command%% *}") || { echo "the menu entry runs '$command', which is not on PATH" >&2; exit 1; }
xcb_plugin=$(find /usr/lib -path '*/qt6/plugins/platforms/libqxcb.so' | head -1)
[[ -n $xcb_plugin ]] || { echo "Qt's X platform plugin is not installed" >&2; exit 1; }
for binary in "$program" "$xcb_plugin"; do
    if ldd "$binary" | grep 'not found'; then
        echo "libraries $binary needs are missing" >&2
        exit 1
    fi
done
echo "$program and $xcb_plugin find every library they load"

echo "== start"
# What the check itself needs, only now that the package's own needs are checked.
apt-get install -y -qq --no-install-recommends xvfb openbox x11-utils xdotool >/dev/null
title=$(sed -n 's/^Name=//p' "$desktop_file" | head -1)
exec "$here/../support/x_session.sh" "$here/start_installed.sh" --window "$command" "$title"
