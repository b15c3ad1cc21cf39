#!/usr/bin/env bash
# Installs what is missing, builds, and opens the window.
# Without a display, it runs the window on a virtual one and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
scripts/build.sh build

program=build/app/calcul-de-zolk
if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
    exec "$program"
fi

echo "No display: showing the window on a virtual one for a few seconds."
screenshot=$PWD/build/screenshot.png
xvfb-run -a -s '-screen 0 1024x768x24' bash -c '
    openbox >/dev/null 2>&1 &
    "$1" & program=$!
    sleep 3
    import -window root "$2"
    kill "$program"
    wait "$program" 2>/dev/null || true
' _ "$program" "$screenshot"
echo "Screenshot: $screenshot"
