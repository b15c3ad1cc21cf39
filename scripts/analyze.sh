#!/usr/bin/env bash
# Static analysis of our own sources: clang-tidy with the project's
# .clang-tidy, then cppcheck. Needs a configured build folder (default build/)
# for its compile commands.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
sources="^$PWD/(compute|app|tests|bench)/.*\.cpp$"

echo "== clang-tidy"
# run-clang-tidy does not fail on findings, so they are looked for in its output.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run-clang-tidy -quiet -p "$build_dir" -j "$(nproc)" "$sources" >"$log" 2>&1 || true
if grep -qE '(warning|error):' "$log"; then
    grep -E -A3 '(warning|error):' "$log"
    exit 1
fi

echo "== cppcheck"
cppcheck --std=c++20 --library=qt --library=googletest \
    --enable=warning,style,performance,portability --inline-suppr --suppress=missingIncludeSystem \
    --error-exitcode=1 --quiet -j "$(nproc)" \
    -Icompute -Iapp -Itests/support -Itests/unit -Itests/fuzz \
    compute app tests bench
echo "static analysis clean"
