#!/usr/bin/env bash
# Runs COMMAND in a Wine prefix of its own: a copy of the tests' prefix
# TEMPLATE (the windows.wineprefix test makes it), in WINEPREFIX, removed
# afterwards. Each test so has its own wineserver, which it may end with its
# X session, and its own registry and drive, which it may change (the
# screen's density, an install): the tests run side by side.
#   in_prefix.sh TEMPLATE COMMAND...
set -uo pipefail # no -e: COMMAND's status is the script's, and the copy goes after a failure too
template=$1
shift
[[ -f $template/system.reg ]] || {
    echo "in_prefix: no Wine prefix in $template (the windows.wineprefix test makes it)" >&2
    exit 1
}
# Beside the template, on the same file system.
WINEPREFIX=$(mktemp -d "$template.XXXXXX") || exit 1
export WINEPREFIX
cleanup() {
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
cp -a "$template/." "$WINEPREFIX/" || exit 1
"$@"
