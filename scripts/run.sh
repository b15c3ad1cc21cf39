#!/usr/bin/env bash
# Installs what is missing, builds, and opens the window.
# Without a display, it runs the window on a virtual one and saves a screenshot.
#   scripts/run.sh          the desktop program
#   scripts/run.sh --web    the page, built and served on 127.0.0.1 until Ctrl+C (ZOLK_WEB_PORT, default 8000)
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: scripts/run.sh [--web]" >&2; }
if [[ ${1:-} == --web && $# -eq 1 ]]; then
    scripts/install-deps.sh web
    scripts/build-web.sh
    port=${ZOLK_WEB_PORT:-8000}
    echo "The page: http://127.0.0.1:$port/   (Ctrl+C ends the server)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
fi
[[ $# -eq 0 ]] || { usage; exit 2; }
scripts/install-deps.sh build
scripts/build.sh

program=build/app/$(scripts/fact.sh build ZOLK_EXECUTABLE_NAME)
title=$(scripts/fact.sh build ZOLK_DISPLAY_NAME)
if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
    exec "$program"
fi

echo "No display: showing the window on a virtual one, for a screenshot."
screenshot=$PWD/build/screenshot.png
# In an X session of its own; the screenshot is taken once the window is
# shown, waited for as the tests wait, never for a guessed time.
# shellcheck disable=SC2016 # a false positive: the quoted script is for the inner bash to expand
tests/support/x_session.sh bash -c '
    source tests/support/wait_for.sh
    "$1" & program=$!
    shown() { xwininfo -name "$3" | grep -q "Map State: IsViewable"; }
    status=0
    if wait_for 30 "the window to show" shown; then
        import -window root "$2" || status=1
    else
        status=1
    fi
    kill "$program"
    wait "$program" 2>/dev/null
    exit "$status"
' _ "$program" "$screenshot" "$title"
echo "Screenshot: $screenshot"
