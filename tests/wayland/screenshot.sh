#!/usr/bin/env bash
# screenshot.sh FILE: the session's output as it is now, as a PNG in FILE.
# weston-screenshooter names its file after the time of day, in the current
# folder: it runs in a folder of its own.
set -uo pipefail # no -e: a failing screenshooter is reported below with what it printed
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
(cd "$folder" && weston-screenshooter) >"$folder/log" 2>&1
shot=$(find "$folder" -name '*.png' | head -1)
if [[ -z $shot ]]; then
    echo "weston-screenshooter made no screenshot: $(head -c 300 "$folder/log")" >&2
    exit 1
fi
mv "$shot" "$1"
