#!/usr/bin/env bash
# Runs the desktop test again and again while the machine is kept busy: two
# busy loops a core. Every run must pass.
#   scripts/stress-desktop.sh [RUNS] [BUILD_DIR]
# RUNS defaults to 5, BUILD_DIR to build/, which must hold a built program.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
build_dir=${2:-build}
program=$build_dir/app/calcul-de-zolk
[[ -x $program ]] || {
    echo "no $program: build it first (scripts/build.sh builds build/)" >&2
    exit 1
}

busy=()
stop_busy() {
    kill "${busy[@]}" 2>/dev/null
    wait "${busy[@]}" 2>/dev/null || true
}
trap stop_busy EXIT
for _ in $(seq $((2 * $(nproc)))); do
    while :; do :; done &
    busy+=($!)
done
echo "${#busy[@]} busy loops on $(nproc) cores"

passed=0
for run in $(seq "$runs"); do
    artefacts=$build_dir/artefacts/stress-$run
    log=$artefacts.log
    mkdir -p "$artefacts"
    start=$SECONDS
    if tests/support/x_session.sh tests/desktop/desktop_test.sh "$program" "$artefacts" >"$log" 2>&1; then
        passed=$((passed + 1))
        echo "run $run passed in $((SECONDS - start)) s"
    else
        echo "run $run FAILED in $((SECONDS - start)) s; its output, also in $log:"
        cat "$log"
    fi
done
echo "$passed passed, $((runs - passed)) failed"
[[ $passed -eq $runs ]]
