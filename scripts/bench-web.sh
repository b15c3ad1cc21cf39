#!/usr/bin/env bash
# The WebAssembly engine's speed beside the native one, measured in one run:
# zolk_bench (native) and zolk_wasm_bench (under node) take turns on the rows
# they share, twice over, and the script prints each rate and the ratio
# WebAssembly / native. A ratio is printed, never asserted.
#   scripts/bench-web.sh   (the presets default, in build/, and wasm, in build-wasm/)
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $# -eq 0 ]] || { echo "usage: scripts/bench-web.sh" >&2; exit 2; }
native_dir=build
wasm_dir=build-wasm

for preset in default wasm; do
    cmake --preset "$preset" >/dev/null
done
cmake --build --preset default --target zolk_bench
cmake --build --preset wasm --target zolk_wasm_bench
command -v node >/dev/null || { echo "bench-web: no node" >&2; exit 1; }

rows=(limit/same_side find/same_side find/long_decimal)
filter="^($(IFS='|'; echo "${rows[*]}"))\$"
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for round in 1 2; do
    "$native_dir/bench/zolk_bench" --benchmark_filter="$filter" --benchmark_min_time=1 \
        --benchmark_repetitions=5 --benchmark_format=json >"$results/native-$round.json"
    node "$wasm_dir/bench/zolk_wasm_bench.js" >"$results/wasm-$round.jsonl"
done

python3 - "$results" "${rows[@]}" <<'PYTHON'
import json, pathlib, sys

folder, rows = pathlib.Path(sys.argv[1]), sys.argv[2:]
for round in (1, 2):
    # Each side's best repetition: the machine's noise only ever slows one.
    native = {}
    for b in json.loads((folder / f"native-{round}.json").read_text())["benchmarks"]:
        if b.get("run_type") == "iteration":
            native[b["run_name"]] = max(native.get(b["run_name"], 0), b["items_per_second"])
    wasm = {}
    for line in (folder / f"wasm-{round}.jsonl").read_text().splitlines():
        row = json.loads(line)
        wasm[row["name"]] = row["passes_per_second"]
    missing = [row for row in rows if row not in native or row not in wasm]
    if missing:
        sys.exit(f"bench-web: no rate for {', '.join(missing)}")
    print(f"round {round}")
    for row in rows:
        print(f"  {row:20} native {native[row] / 1e9:6.3f} G passes/s   "
              f"wasm {wasm[row] / 1e9:6.3f} G passes/s   wasm/native {wasm[row] / native[row]:5.2f}")
PYTHON
