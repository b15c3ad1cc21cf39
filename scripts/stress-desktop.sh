#!/usr/bin/env bash
# Runs the desktop tests again and again while the machine is kept busy: two
# busy loops a core. Every run of each must pass.
#   scripts/stress-desktop.sh [RUNS] [BUILD_DIR]
# RUNS defaults to 5, BUILD_DIR to build/, which must hold
# a built program. On a machine others share, run it under nice: the loops
# and the tests then compete with each other, not with the others' work.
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

tests=(desktop_test accessibility_test)
passed=0
failed=0
for run in $(seq "$runs"); do
    for test in "${tests[@]}"; do
        artefacts=$build_dir/artefacts/stress-$test-$run
        log=$artefacts.log
        mkdir -p "$artefacts"
        start=$SECONDS
        arguments=("$program")
        [[ $test == desktop_test ]] && arguments+=("$artefacts")
        if tests/support/x_session.sh "tests/desktop/$test.sh" "${arguments[@]}" >"$log" 2>&1; then
            passed=$((passed + 1))
            echo "$test run $run passed in $((SECONDS - start)) s"
        else
            failed=$((failed + 1))
            echo "$test run $run FAILED in $((SECONDS - start)) s; its output, also in $log:"
            cat "$log"
        fi
    done
done
echo "$passed passed, $failed failed"
[[ $failed -eq 0 && $passed -eq $((runs * ${#tests[@]})) ]]
