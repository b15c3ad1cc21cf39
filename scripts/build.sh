#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given), warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
shift || true
cmake -S . -B "$build_dir" -G Ninja -DZOLK_WERROR=ON "$@" >/dev/null
cmake --build "$build_dir" -j "$(scripts/jobs.sh)"
