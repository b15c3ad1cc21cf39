#!/usr/bin/env bash
# Installs what is missing, builds, and runs the test suite phase by phase.
#   scripts/test.sh [PHASE...]   the phases named, in the order given; all of them when none is
#   scripts/test.sh --help       lists the phases
#   scripts/test.sh --list       only their names, one a line
# ZOLK_BUILD_DIR (default build) names the main build folder; the other phases
# build next to it, in ZOLK_BUILD_DIR-make and ZOLK_BUILD_DIR-sanitize.
# A failed phase does not stop the next ones. Each phase prints its time, and
# the last line is "N passed, N failed", counting phases.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(scripts/jobs.sh)
build_dir=${ZOLK_BUILD_DIR:-build}

# Adding a phase: a function phase_NAME and an entry "NAME|what it does" here,
# in the place it runs when every phase does.
phases=(
    "deps|installs the Debian packages the tests need, those missing"
    "build|builds $build_dir/ with Ninja and runs every ctest test in it but the wayland ones"
    "wayland|runs the program in Wayland sessions of its own under weston: with Xwayland, alone, at scale 2"
    "windows|cross-builds build-windows/ (the .exe, its installer and zip) and runs its tests under Wine"
    "web|builds the page into build-web/site/ and drives it in headless Chromium: its cases, every row against the form library, axe, offline"
    "makefile|builds $build_dir-make/ from empty with the Unix Makefiles generator, $jobs jobs in parallel"
    "sanitize|builds $build_dir-sanitize/ with AddressSanitizer and UndefinedBehaviorSanitizer, runs the unit and gui tests"
    "analyze|clang-tidy and cppcheck over our sources"
    "format|checks every C++ file against .clang-format"
    "fuzz|fuzzes each libFuzzer target for ${ZOLK_FUZZ_SECONDS:-30} seconds (ZOLK_FUZZ_SECONDS), in build-fuzz/"
    "reproducible|builds the last commit's release twice, in two clones at two paths, umasks and time zones, and compares byte for byte"
    "debian13|every other phase in a fresh Debian 13 chroot, and the package built here installed and started there"
)

phase_deps() {
    scripts/install-deps.sh test
}

phase_build() {
    scripts/build.sh "$build_dir"
    ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" -LE wayland
}

# Each test starts and ends its own weston; screenshots in $build_dir/artefacts/wayland-*.
phase_wayland() {
    scripts/build.sh "$build_dir"
    ctest --test-dir "$build_dir" --output-on-failure -L wayland
}

phase_windows() {
    scripts/test-windows.sh
}

# The page (web/), built with emscripten; its screenshots in build-web/artefacts/.
phase_web() {
    scripts/build-web.sh build-web
    tests/web/web_test.sh build-web
}

# Ninja sees every rule of the build at once; the Makefile generator sees one
# folder at a time, so only a parallel build from empty shows a missing
# dependency between targets.
phase_makefile() {
    rm -rf "$build_dir-make"
    cmake -S . -B "$build_dir-make" -G "Unix Makefiles" -DZOLK_WERROR=ON >/dev/null
    cmake --build "$build_dir-make" -j "$jobs"
}

phase_sanitize() {
    scripts/build.sh "$build_dir-sanitize" -DZOLK_SANITIZE=ON -DZOLK_BUILD_BENCH=OFF
    ctest --test-dir "$build_dir-sanitize" --output-on-failure -j "$jobs" -L 'unit|gui'
}

phase_analyze() {
    # clang-tidy reads the compile database and the generated headers of a built tree.
    scripts/build.sh "$build_dir"
    scripts/analyze.sh "$build_dir"
}

phase_format() {
    scripts/format.sh --check
}

phase_fuzz() {
    # The build phase only replays the saved corpora: without clang there is
    # no fuzzing, and that is a failure, not a pass.
    if ! command -v clang++ >/dev/null; then
        echo "clang++ not found: no fuzzing done (scripts/install-deps.sh test installs clang)" >&2
        return 1
    fi
    scripts/fuzz.sh "${ZOLK_FUZZ_SECONDS:-30}"
}

phase_reproducible() {
    scripts/test-reproducible.sh "$build_dir-reproducible"
}

# A fresh minimal Debian 13 (scripts/test-in-debian.sh): the package built
# here, installed there with apt and started, then every other phase; not this
# one, since the chroot makes no chroots of its own.
phase_debian13() {
    scripts/build.sh "$build_dir"
    rm -rf "$build_dir-debian"
    cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$(realpath -m "$build_dir-debian")" >/dev/null
    local others=() entry
    for entry in "${phases[@]}"; do
        [[ ${entry%%|*} == debian13 ]] || others+=("${entry%%|*}")
    done
    scripts/test-in-debian.sh --deb "$build_dir"-debian/calcul-de-zolk_*_amd64.deb trixie "${others[@]}"
}

usage() {
    echo "usage: scripts/test.sh [PHASE...]   (all phases, in this order, when none is named)"
    local entry
    for entry in "${phases[@]}"; do
        printf '  %-12s %s\n' "${entry%%|*}" "${entry#*|}"
    done
}

duration() { # duration SECONDS -> 3m07s
    printf '%dm%02ds' $(($1 / 60)) $(($1 % 60))
}

selected=()
for argument in "$@"; do
    case $argument in
    -h | --help)
        usage
        exit 0
        ;;
    --list)
        for entry in "${phases[@]}"; do echo "${entry%%|*}"; done
        exit 0
        ;;
    *)
        declare -F "phase_$argument" >/dev/null || {
            echo "unknown phase: $argument" >&2
            usage >&2
            exit 2
        }
        selected+=("$argument")
        ;;
    esac
done
if [[ ${#selected[@]} -eq 0 ]]; then
    for entry in "${phases[@]}"; do selected+=("${entry%%|*}"); done
fi

# Ctrl+C ends the whole run: a phase cut short has not passed.
trap 'echo "interrupted" >&2; exit 130' INT TERM

passed=0
failed=0
summary=()
for phase in "${selected[@]}"; do
    echo "== $phase"
    start=$SECONDS
    # In a subshell of its own, not in a condition: there `set -e` still stops
    # the phase at its first failing command.
    set +e
    (
        set -e
        "phase_$phase"
    )
    status=$?
    set -e
    [[ $status -ne 130 ]] || { echo "interrupted in $phase" >&2; exit 130; }
    took=$(duration $((SECONDS - start)))
    if [[ $status -eq 0 ]]; then
        passed=$((passed + 1))
        summary+=("$(printf '%-10s passed  %s' "$phase" "$took")")
    else
        failed=$((failed + 1))
        summary+=("$(printf '%-10s FAILED  %s' "$phase" "$took")")
    fi
    echo "== $phase: $([[ $status -eq 0 ]] && echo passed || echo FAILED) in $took (total $(duration "$SECONDS"))"
done

echo
printf '%s\n' "${summary[@]}"
echo "total $(duration "$SECONDS")"
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
