#!/usr/bin/env bash
# Installs what is missing, builds, and opens the window.
# Without a display, it runs the window on a virtual one and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $# -eq 0 ]] || { echo "usage: scripts/run.sh   (takes no arguments)" >&2; exit 2; }
scripts/install-deps.sh build
scripts/build.sh

program=build/app/calcul-de-zolk
if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
    exec "$program"
fi

echo "No display: showing the window on a virtual one, for a screenshot."
screenshot=$PWD/build/screenshot.png
# In an X session of its own; the screenshot is taken once the window is
# shown, waited for as the tests wait, never for a guessed time.
tests/support/x_session.sh bash -c '
    source tests/support/wait_for.sh
    "$1" & program=$!
    shown() { xwininfo -name "Calcul de ZOLK" | grep -q "Map State: IsViewable"; }
    status=0
    if wait_for 30 "the window to show" shown; then
        import -window root "$2" || status=1
    else
        status=1
    fi
    kill "$program"
    wait "$program" 2>/dev/null
    exit "$status"
' _ "$program" "$screenshot"
echo "Screenshot: $screenshot"
