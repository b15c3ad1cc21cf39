#!/usr/bin/env bash
# Configures and builds one of the configurations of CMakePresets.json,
# warnings as errors, in its own folder:
#   scripts/build.sh [PRESET]     default: the Linux build in build/
#   scripts/build.sh --list       the presets
set -euo pipefail
cd "$(dirname "$0")/.."
case ${1:-} in
--list) exec cmake --list-presets ;;
-*)
    echo "usage: scripts/build.sh [PRESET]   (scripts/build.sh --list names them)" >&2
    exit 2
    ;;
esac
preset=${1:-default}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(scripts/jobs.sh)"
