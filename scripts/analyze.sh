#!/usr/bin/env bash
# Static analysis of our own sources: clang-tidy with the project's
# .clang-tidy, then cppcheck. Each fails the script on a finding and on a
# failure of its own (no compile database, a crash, a traceback).
#   scripts/analyze.sh [BUILD_DIR]
# BUILD_DIR (default build/) is a configured host build: clang-tidy reads its
# compile_commands.json.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
database=$build_dir/compile_commands.json

fail() {
    echo "analyze: $*" >&2
    exit 1
}

# The folders of C++ of ours: one missing means a broken checkout.
folders=(compute app form resources/makeicon tests bench win32 web)
for folder in "${folders[@]}"; do
    [[ -d $folder ]] || fail "no folder $folder"
done
folder_pattern=$(IFS='|' && echo "${folders[*]}")
# clang-tidy leaves out what only a cross build compiles: win32/ and
# tests/windows/ (mingw-w64), bench/wasm_bench.cpp and the page's engine
# web/engine.cpp (emscripten). The host compile database does not hold those
# files, and without their real flags clang-tidy would only report noise.
# cppcheck needs no flags and reads them all.
cross_only='^(win32/|tests/windows/|bench/wasm_bench\.cpp$|web/engine\.cpp$)'

[[ -s $database ]] || fail "no $database: configure $build_dir first (scripts/build.sh $build_dir)"

# A file the database does not hold would be skipped without a word, so every
# translation unit of ours must be there before clang-tidy's silence means clean.
listing=$(scripts/cxx-files.sh '*.cpp') || fail "no C++ files listed"
mapfile -t units < <(grep -E "^($folder_pattern)/" <<<"$listing" | grep -Ev "$cross_only")
[[ ${#units[@]} -gt 0 ]] || fail "no translation units found under ${folders[*]}"
missing=$(/usr/bin/python3 - "$database" "$PWD" "${units[@]}" <<'EOF'
import json, os, sys
database, root, units = sys.argv[1], sys.argv[2], sys.argv[3:]
known = {os.path.realpath(os.path.join(entry["directory"], entry["file"])) for entry in json.load(open(database))}
print("\n".join(unit for unit in units if os.path.realpath(os.path.join(root, unit)) not in known))
EOF
)
[[ -z $missing ]] || fail "not in $database (is every option on?):"$'\n'"$missing"

echo "== clang-tidy (${#units[@]} translation units)"
log=$build_dir/clang-tidy.log
findings() { sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E -A3 '(warning|error):'; }
# Exactly the units counted above, as one anchored pattern.
unit_pattern="^$PWD/($(printf '%s\n' "${units[@]}" | sed 's/[.+]/\\&/g' | paste -sd '|'))\$"
# .clang-tidy turns every finding into an error, so run-clang-tidy's status
# counts both the findings and its own failures.
if ! run-clang-tidy -quiet -p "$build_dir" -j "$(scripts/jobs.sh)" "$unit_pattern" >"$log" 2>&1; then
    findings || tail -n 30 "$log"
    fail "clang-tidy failed: the whole output is in $log"
fi
# Belt and braces: a finding printed without a failing status is still one.
if findings >/dev/null; then
    findings
    fail "clang-tidy reported findings: the whole output is in $log"
fi

echo "== cppcheck"
includes=()
for folder in "${folders[@]}" tests/support tests/unit tests/fuzz; do
    [[ -d $folder ]] && includes+=("-I$folder")
done
# From 2.11 on cppcheck says, as information, where its normal check level
# limited the analysis of branches (--check-level=exhaustive, which 2.10 does
# not know, lifts the limit): a note on its depth, not a finding.
cppcheck --std=c++20 --library=qt --library=googletest --library=windows \
    --enable=warning,style,performance,portability --inline-suppr --suppress=missingIncludeSystem \
    --suppress=normalCheckLevelMaxBranches \
    --error-exitcode=1 --quiet -j "$(scripts/jobs.sh)" "${includes[@]}" "${folders[@]}"
echo "static analysis clean: ${#units[@]} translation units"
