#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes each in turn.
#   scripts/fuzz.sh [--fast] [SECONDS_EACH] [TARGET...] [-- LIBFUZZER_OPTIONS...]
# Each target starts from its saved corpus in tests/fuzz/corpus and works in
# build-fuzz/corpus, so the source tree is never written to. A failing input
# is left in build-fuzz/artifacts; copy it into the saved corpus once mended.
# --fast builds without AddressSanitizer and comparison tracing, in
# build-fuzz-fast/, for long campaigns (the presets fuzz and fuzz-fast). With -runs=N after
# --, a target stops after N executions, or at SECONDS_EACH if that is first.
# The targets run side by side, as many at once as scripts/jobs.sh says: each
# fuzzer keeps to one core.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: scripts/fuzz.sh [--fast] [SECONDS_EACH] [TARGET...] [-- LIBFUZZER_OPTIONS...]"; }
[[ ${1:-} == -h || ${1:-} == --help ]] && { usage; exit 0; }
preset=fuzz
build_dir=build-fuzz # the preset's folder
campaign_options=()
if [[ ${1:-} == --fast ]]; then
    preset=fuzz-fast
    build_dir=build-fuzz-fast
    # On a target this cheap, the entropic schedule's bookkeeping takes half
    # of each run: the plain schedule makes twice the runs.
    campaign_options=(-entropic=0)
    shift
fi
seconds=${1:-30}
[[ $seconds =~ ^[0-9]+$ ]] || { usage >&2; exit 2; }
shift || true
targets=()
while [[ $# -gt 0 && "$1" != -- ]]; do targets+=("$1"); shift; done
[[ "${1:-}" == -- ]] && shift

scripts/build.sh "$preset"
# Every target by default, as the fuzz build lists them.
[[ ${#targets[@]} -eq 0 ]] && mapfile -t targets <"$build_dir/tests/fuzz/targets.txt"
for target in "${targets[@]}"; do
    grep -qxF "$target" "$build_dir/tests/fuzz/targets.txt" || {
        echo "fuzz: no target $target; the targets: $(paste -sd ' ' "$build_dir/tests/fuzz/targets.txt")" >&2
        usage >&2
        exit 2
    }
done

mkdir -p "$build_dir/artifacts"
fuzz() { # fuzz TARGET: fuzzes it, its output in its own log
    local target=$1 corpus=$build_dir/corpus/$1 log=$build_dir/fuzz-$1.log
    mkdir -p "$corpus"
    # The fuzzer's own exit status decides: a crash, a failed check, a leak,
    # a timeout or running out of memory all end it with a non-zero status.
    if ! "$build_dir/tests/fuzz/zolk_fuzz_$target" "$corpus" "tests/fuzz/corpus/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build_dir/artifacts/$target-" "${campaign_options[@]}" "${fuzzer_options[@]}" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "fuzzing $target failed: the whole output is in $log, the input in $build_dir/artifacts" >&2
        return 1
    fi
    echo "== $target: $(grep -E '^(Done |stat::number_of_executed_units)' "$log" | paste -sd ' ')"
}
fuzzer_options=("$@")

declare -A running=() # the fuzzers' process ids, and their targets
failed=()
reap() { # waits for one fuzzer to end, and notes its target if it failed
    local pid status=0
    wait -n -p pid || status=$?
    [[ $status -eq 0 ]] || failed+=("${running[$pid]}")
    unset "running[$pid]"
}
trap '[[ ${#running[@]} -eq 0 ]] || kill "${!running[@]}" 2>/dev/null' EXIT
jobs=$(scripts/jobs.sh)
for target in "${targets[@]}"; do
    [[ ${#running[@]} -lt $jobs ]] || reap
    echo "== fuzzing $target (at most ${seconds} s)"
    fuzz "$target" &
    running[$!]=$target
done
while [[ ${#running[@]} -gt 0 ]]; do reap; done
[[ ${#failed[@]} -eq 0 ]] || { echo "fuzz: ${failed[*]} failed" >&2; exit 1; }
