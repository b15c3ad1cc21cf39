#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite, the
# unit and window tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# static analysis, and a short fuzzing run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/install-deps.sh test

echo "== build and test"
scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== sanitizers"
scripts/build.sh build-sanitize -DZOLK_SANITIZE=ON -DZOLK_BUILD_BENCH=OFF
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -L 'unit|gui'

echo "== static analysis"
scripts/analyze.sh build

echo "== fuzzing"
if command -v clang++ >/dev/null; then
    scripts/fuzz.sh "${ZOLK_FUZZ_SECONDS:-30}"
else
    echo "clang++ not found: the saved corpora were replayed above, no new fuzzing"
fi
