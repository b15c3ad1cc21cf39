#!/usr/bin/env bash
# Static analysis of our own sources: shellcheck over the shell scripts and
# eslint over the JavaScript, then clang-tidy with the project's .clang-tidy,
# and cppcheck, side by side. Each fails the script on a finding, on a
# failure of its own (no compile database, a crash, a traceback), on a
# missing tool and on finding nothing to read.
#   scripts/analyze.sh [--with-tests] [BUILD_DIR [WINDOWS_BUILD_DIR]]
#   scripts/analyze.sh --scripts   shellcheck and eslint alone, which need no build
# BUILD_DIR (default build/) is a configured host build, WINDOWS_BUILD_DIR
# (default build-windows/) a built mingw cross build (scripts/build.sh
# windows, for its generated headers): clang-tidy reads each one's
# compile_commands.json, the second for win32/ (and tests/windows/).
# clang-tidy reads the program's code and the benchmarks; with --with-tests,
# the tests too (tests/.clang-tidy), which takes twice as long. cppcheck
# reads everything either way.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
    echo "analyze: $*" >&2
    exit 1
}

# One version of clang-tidy on every Debian release (12 and 13 both have it),
# so that both read the code alike.
llvm=19
clang_tidy=clang-tidy-$llvm

# Our files, one a line: those git tracks in a clone; in an unpacked source
# tarball, which has no .git, those it brought, less the page's npm packages
# that a test run may have installed there.
our_files() {
    if [[ -e .git ]]; then
        git ls-files
    else
        scripts/tarball-files.sh | grep -v '^tests/web/node_modules/'
    fi
}

# Every shell script through shellcheck: a file named .sh, or one whose first
# line runs bash or sh, as .ci/run's does. .shellcheckrc lets it follow what
# the scripts source. Fails on a finding, and on no script found.
check_scripts() {
    command -v shellcheck >/dev/null || { echo "analyze: no shellcheck: scripts/install-deps.sh test installs it" >&2; return 1; }
    local file first scripts=()
    local shebang='^#! *(/usr/bin/env +(ba)?sh|/bin/(ba)?sh)([[:space:]]|$)'
    while IFS= read -r file; do
        first=
        [[ ! -f $file ]] || IFS= read -r first <"$file" || true # a last line may lack its newline
        if [[ $file == *.sh || $first =~ $shebang ]]; then
            scripts+=("$file")
        fi
    done <<<"$our_listing"
    [[ ${#scripts[@]} -gt 0 ]] || { echo "analyze: no shell script found" >&2; return 1; }
    echo "== shellcheck (${#scripts[@]} scripts)"
    shellcheck "${scripts[@]}" || { echo "analyze: shellcheck reported findings" >&2; return 1; }
}

# Every JavaScript file through eslint, the one tests/web pins with the page's
# npm packages: the page's scripts, its service worker's template and the
# page's tests. tests/web/eslint.config.mjs says which globals each one has.
# Fails on a finding, a warning too, and so on a file that configuration does
# not cover, and on no file found.
check_javascript() {
    local eslint=tests/web/node_modules/.bin/eslint listing files
    command -v node >/dev/null || { echo "analyze: no node: scripts/install-deps.sh test installs it" >&2; return 1; }
    [[ -x $eslint ]] || { echo "analyze: no $eslint: scripts/install-deps.sh test installs it" >&2; return 1; }
    listing=$(grep -E '\.[cm]?js(\.in)?$' <<<"$our_listing") || { echo "analyze: no JavaScript found" >&2; return 1; }
    mapfile -t files <<<"$listing"
    echo "== eslint (${#files[@]} files)"
    "$eslint" --config tests/web/eslint.config.mjs --max-warnings=0 "${files[@]}" ||
        { echo "analyze: eslint reported findings" >&2; return 1; }
}

our_listing=$(our_files) || fail "our files could not be listed"
# First, as they take seconds; a finding fails the run once the C++ has been
# read too, or at once with --scripts.
scripts_clean=true
check_scripts || scripts_clean=false
check_javascript || scripts_clean=false
if [[ ${1:-} == --scripts ]]; then
    $scripts_clean || exit 1
    echo "shell scripts and JavaScript clean"
    exit 0
fi

with_tests=false
if [[ ${1:-} == --with-tests ]]; then
    with_tests=true
    shift
fi
build_dir=${1:-build}
windows_dir=${2:-build-windows}

# The folders of C++ of ours: one missing means a broken checkout.
folders=(compute app form resources/makeicon tests bench win32 web)
for folder in "${folders[@]}"; do
    [[ -d $folder ]] || fail "no folder $folder"
done
folder_pattern=$(IFS='|' && echo "${folders[*]}")
# What only the mingw cross build compiles: clang-tidy reads it with that
# build's flags. cppcheck needs no flags and reads everything.
cross_only='^(win32|tests/windows)/'
# Only the WebAssembly build compiles these, with emscripten's flags: the
# wasm benchmark and the page's engine. cppcheck alone reads them.
wasm_only='^(bench/wasm_bench|web/engine)\.cpp$'

# A file the database does not hold would be skipped without a word, so every
# translation unit must be there before clang-tidy's silence means clean.
# in_database BUILD_DIR UNIT...
in_database() {
    local database=$1/compile_commands.json
    shift
    [[ -s $database ]] || fail "no $database: configure it first"
    local missing
    missing=$(/usr/bin/python3 - "$database" "$PWD" "$@" <<'EOF'
import json, os, sys
database, root, units = sys.argv[1], sys.argv[2], sys.argv[3:]
known = {os.path.realpath(os.path.join(entry["directory"], entry["file"])) for entry in json.load(open(database))}
print("\n".join(unit for unit in units if os.path.realpath(os.path.join(root, unit)) not in known))
EOF
    )
    [[ -z $missing ]] || fail "not in $database (is every option on?):"$'\n'"$missing"
}

# once BUILD_DIR: BUILD_DIR/analyze/compile_commands.json, BUILD_DIR's
# database with each file once. A file that several targets compile with the
# same flags (a test's shared main, say) has an entry for each, and clang-tidy
# would read it once for every entry.
once() {
    mkdir -p "$1/analyze"
    /usr/bin/python3 - "$1/compile_commands.json" "$1/analyze/compile_commands.json" <<'EOF'
import json, os, sys
entries, seen = [], set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if path not in seen:
        seen.add(path)
        entries.append(entry)
json.dump(entries, open(sys.argv[2], "w"), indent=1)
EOF
}

# tidy BUILD_DIR UNITS_NAME [EXTRA_ARG...]: clang-tidy over the units in the
# array named UNITS_NAME, with the flags BUILD_DIR's database gives them.
tidy() {
    local dir=$1
    local -n tidy_units=$2
    shift 2
    local log=$dir/clang-tidy.log
    once "$dir"
    findings() { sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E -A3 '(warning|error):'; }
    # Exactly those units, as one anchored pattern.
    local unit_pattern
    unit_pattern="^$PWD/($(printf '%s\n' "${tidy_units[@]}" | sed 's/[.+]/\\&/g' | paste -sd '|'))\$"
    # .clang-tidy turns every finding into an error, so run-clang-tidy's status
    # counts both the findings and its own failures.
    if ! "run-$clang_tidy" -clang-tidy-binary "$(command -v "$clang_tidy")" -quiet -p "$dir/analyze" \
        -j "$(scripts/jobs.sh)" "${@/#/-extra-arg=}" "$unit_pattern" >"$log" 2>&1; then
        findings || tail -n 30 "$log"
        fail "clang-tidy failed: the whole output is in $log"
    fi
    # Belt and braces: a finding printed without a failing status is still one.
    if findings >/dev/null; then
        findings
        fail "clang-tidy reported findings: the whole output is in $log"
    fi
}

listing=$(scripts/cxx-files.sh '*.cpp') || fail "no C++ files listed"
$with_tests || listing=$(grep -v '^tests/' <<<"$listing")
mapfile -t units < <(grep -E "^($folder_pattern)/" <<<"$listing" | grep -Ev "$cross_only" | grep -Ev "$wasm_only")
mapfile -t cross_units < <(grep -E "$cross_only" <<<"$listing")
[[ ${#units[@]} -gt 0 ]] || fail "no translation units found under ${folders[*]}"
[[ ${#cross_units[@]} -gt 0 ]] || fail "no translation units found under win32/"
in_database "$build_dir" "${units[@]}"
in_database "$windows_dir" "${cross_units[@]}"

# clang finds no mingw-w64 installation of its own: it is given the cross
# compiler's target and C++ and Windows headers, and keeps its own compiler
# headers (the intrinsics) in place of GCC's.
compiler=$(/usr/bin/python3 - "$windows_dir/compile_commands.json" <<'EOF'
import json, shlex, sys
entry = json.load(open(sys.argv[1]))[0]
print(entry["arguments"][0] if "arguments" in entry else shlex.split(entry["command"])[0])
EOF
) || fail "no compiler in $windows_dir/compile_commands.json"
target=$("$compiler" -dumpmachine) || fail "$compiler does not say its target"
mapfile -t headers < <("$compiler" -xc++ -E -v - </dev/null 2>&1 |
    sed -n '/^#include <...> search starts here:$/,/^End of search list\.$/s/^ //p' |
    grep -Ev '/lib/gcc/[^/]+/[^/]+/include(-fixed)?$')
[[ ${#headers[@]} -gt 0 ]] || fail "$compiler names no header folders"
cross_arguments=("--target=$target" -nostdinc "${headers[@]/#/-isystem}" "-isystem/usr/lib/llvm-$llvm/lib/clang/$llvm/include")

includes=()
for folder in "${folders[@]}" tests/support tests/unit tests/fuzz; do
    [[ -d $folder ]] && includes+=("-I$folder")
done
run_cppcheck() {
    # From 2.11 on cppcheck says, as information, where its normal check level
    # limited the analysis of branches (--check-level=exhaustive, which 2.10
    # does not know, lifts the limit): a note on its depth, not a finding.
    cppcheck --std=c++20 --library=qt --library=googletest --library=windows \
        --enable=warning,style,performance,portability --inline-suppr --suppress=missingIncludeSystem \
        --suppress=normalCheckLevelMaxBranches \
        -itests/web/node_modules \
        --error-exitcode=1 --quiet -j "$(scripts/jobs.sh)" "${includes[@]}" "${folders[@]}"
}

for tool in "run-$clang_tidy" "$clang_tidy" cppcheck; do
    command -v "$tool" >/dev/null || fail "no $tool: scripts/install-deps.sh test installs it"
done
[[ -d /usr/lib/llvm-$llvm/lib/clang/$llvm/include ]] || fail "no compiler headers of clang $llvm"

# The three side by side: while one reads its last, longest files, each on a
# core of its own, the others keep the remaining cores busy.
echo "== clang-tidy (${#units[@]} translation units, with $build_dir's flags)"
echo "== clang-tidy (${#cross_units[@]} translation units, with $windows_dir's flags, for $target)"
echo "== cppcheck"
tidy "$build_dir" units &
host_tidy=$!
tidy "$windows_dir" cross_units "${cross_arguments[@]}" &
cross_tidy=$!
cppcheck_log=$build_dir/cppcheck.log
run_cppcheck >"$cppcheck_log" 2>&1 &
cppcheck_pid=$!
clean=$scripts_clean
wait "$host_tidy" || clean=false
wait "$cross_tidy" || clean=false
if ! wait "$cppcheck_pid"; then
    cat "$cppcheck_log"
    echo "analyze: cppcheck failed: its whole output is in $cppcheck_log" >&2
    clean=false
fi
$clean || exit 1
echo "static analysis clean: the shell scripts, the JavaScript, $((${#units[@]} + ${#cross_units[@]})) translation units, and cppcheck"
