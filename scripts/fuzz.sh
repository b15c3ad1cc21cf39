#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes each in turn.
#   scripts/fuzz.sh [--fast] [SECONDS_EACH] [TARGET...] [-- LIBFUZZER_OPTIONS...]
# Each target starts from its saved corpus in tests/fuzz/corpus and works in
# build-fuzz/corpus, so the source tree is never written to. A failing input
# is left in build-fuzz/artifacts; copy it into the saved corpus once mended.
# --fast builds without AddressSanitizer and comparison tracing, in
# build-fuzz-fast/, for long campaigns (ZOLK_FUZZ_FAST in CMakeLists). With -runs=N after
# --, a target stops after N executions, or at SECONDS_EACH if that is first.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: scripts/fuzz.sh [--fast] [SECONDS_EACH] [TARGET...] [-- LIBFUZZER_OPTIONS...]"; }
[[ ${1:-} == -h || ${1:-} == --help ]] && { usage; exit 0; }
build_dir=build-fuzz
fast=OFF
campaign_options=()
if [[ ${1:-} == --fast ]]; then
    build_dir=build-fuzz-fast
    fast=ON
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

CC=clang CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZOLK_FUZZ=ON -DZOLK_FUZZ_FAST=$fast -DZOLK_WERROR=ON >/dev/null
cmake --build "$build_dir" -j "$(scripts/jobs.sh)"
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
for target in "${targets[@]}"; do
    corpus="$build_dir/corpus/$target"
    log="$build_dir/fuzz-$target.log"
    mkdir -p "$corpus"
    echo "== fuzzing $target for ${seconds} s"
    # The fuzzer's own exit status decides: a crash, a failed check, a leak,
    # a timeout or running out of memory all end it with a non-zero status.
    if ! "$build_dir/tests/fuzz/zolk_fuzz_$target" "$corpus" "tests/fuzz/corpus/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build_dir/artifacts/$target-" "${campaign_options[@]}" "$@" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "fuzzing $target failed: the whole output is in $log, the input in $build_dir/artifacts" >&2
        exit 1
    fi
    grep -E '^(Done |stat::number_of_executed_units)' "$log"
done
