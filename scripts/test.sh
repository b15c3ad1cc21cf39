#!/usr/bin/env bash
# Installs what is missing, builds, and runs the test suite phase by phase.
#   scripts/test.sh quick        before every commit: the build, its unit and
#                                gui tests, and the format check
#   scripts/test.sh [PHASE...]   the phases named, in the order given; all of them when none is
#   scripts/test.sh --help       lists the phases and the tiers
#   scripts/test.sh --list       only the phases' names, one a line
# Each phase builds with a preset of CMakePresets.json, in that preset's folder.
# A failed phase does not stop the next ones. Each phase prints its time, and
# the last line is "N passed, N failed", counting phases.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(scripts/jobs.sh)

# What depends on the Debian release, and so runs again in debian13: the
# packages it has, the build with its compiler and Qt, and the program on its
# X server, compositor and accessibility stack. The other phases check what is
# the same on every release; README.md, "Testing", says why for each.
release_phases=(deps build desktop wayland)

# Adding a phase: a function phase_NAME and an entry "NAME|what it does" here,
# in the place it runs when every phase does; and its name in release_phases
# when what it checks can differ from one Debian release to the next.
# The order follows debian13's chroot, which runs beside from build on (see
# below): while it installs packages, which leaves the cores nearly idle, the
# phases that keep both busy (build, sanitize); while it builds, those that
# leave one idle (windows waited on, a browser, Wine); then the busy ones again.
phases=(
    "deps|installs the Debian packages the phases run need, those missing"
    "build|builds build/ (preset default) and runs its unit and gui tests"
    "desktop|runs build/'s desktop and package tests: the program on an X display, read as a screen reader would; its .deb"
    "wayland|runs the program in Wayland sessions of its own under weston: with Xwayland, alone, at scale 2"
    "sanitize|builds build-sanitize/ from empty with AddressSanitizer and UndefinedBehaviorSanitizer and the Unix Makefiles generator, runs the unit and gui tests"
    "web|builds the page into build-web/site/ with build-wasm/, runs the unit tables of that WebAssembly build under node, and drives it in headless Chromium: its cases, every row against the form library, axe, offline"
    "windows|cross-builds build-windows/ (the .exe, its installer and zip) and runs its tests under Wine"
    "reproducible|builds the last commit's release twice, in two clones at two paths, umasks and time zones, and compares byte for byte"
    "analyze|clang-tidy over the program's code and the benchmarks (with the host's and the mingw cross build's flags), cppcheck over all our sources"
    "format|checks every C++ file against .clang-format"
    "fuzz|fuzzes each libFuzzer target for ${ZOLK_FUZZ_SECONDS:-20} seconds (ZOLK_FUZZ_SECONDS), in build-fuzz/"
    "debian13|in a fresh Debian 13 chroot: ${release_phases[*]}; beside them, the package built here installed and started in a fresh copy of it"
)
# A tier: a name for phases run together.
tiers=(
    "quick|deps build format|before every commit: the build, its unit and gui tests, the format check"
)

# What the phases run need: all the tests' tools, or only those of the
# release phases when no other runs (in debian13's chroot, no Wine, no clang).
phase_deps() {
    local level="release" phase
    for phase in "${selected[@]}"; do
        [[ " ${release_phases[*]} " == *" $phase "* ]] || level="test"
    done
    scripts/install-deps.sh "$level"
}

phase_build() {
    scripts/build.sh default
    ctest --preset quick -j "$jobs"
}

# The phases that test build/ bring it up to date first, so that each runs
# alone too; after the build phase that costs a second.
phase_desktop() {
    scripts/build.sh default
    ctest --preset desktop -j "$jobs"
}

# Each test starts and ends its own weston; screenshots in build/artefacts/wayland-*.
phase_wayland() {
    scripts/build.sh default
    ctest --preset wayland
}

phase_windows() {
    scripts/test-windows.sh
}

# The page (web/), built with emscripten; its screenshots in build-web/artefacts/.
phase_web() {
    scripts/build-web.sh --with-tests
    ctest --preset wasm -j "$jobs"
    tests/web/web_test.sh
}

# Always from empty, and with the Unix Makefiles generator: Ninja sees every
# rule of the build at once, the Makefile generator one folder at a time, so
# only a parallel build from empty with it shows a missing dependency between
# targets. The sanitizer build is the one made from empty anyway.
phase_sanitize() {
    rm -rf build-sanitize
    scripts/build.sh sanitize
    ctest --preset sanitize -j "$jobs"
}

phase_analyze() {
    # clang-tidy reads the compile database and the generated headers of a
    # built tree: the host one, and the mingw cross one for win32/.
    scripts/build.sh default
    scripts/build-windows.sh
    scripts/analyze.sh build build-windows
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
    # 20 s a target, five targets on two cores: three rounds. The saved
    # corpora replay in every build, and scripts/fuzz.sh --fast runs the
    # long campaigns.
    scripts/fuzz.sh "${ZOLK_FUZZ_SECONDS:-20}"
}

phase_reproducible() {
    scripts/test-reproducible.sh build-reproducible
}

# A fresh minimal Debian 13 (scripts/test-in-debian.sh): the package built
# here, installed there with apt and started, beside the phases that depend on
# the release, run in a clean clone of the last commit.
debian13_package() { # makes the .deb from build/ and prints its path
    scripts/build.sh default >&2
    rm -rf build/packages
    cpack --preset default >/dev/null
    echo build/packages/calcul-de-zolk_*_amd64.deb
}
debian13_chroot() { # debian13_chroot PACKAGE_OPTION...
    scripts/test-in-debian.sh "$@" trixie "${release_phases[@]}"
}
phase_debian13() {
    local package
    package=$(debian13_package)
    debian13_chroot --deb "$package"
}

usage() {
    echo "usage: scripts/test.sh [PHASE|TIER...]   (all phases, in this order, when none is named)"
    local entry rest
    for entry in "${phases[@]}"; do
        printf '  %-12s %s\n' "${entry%%|*}" "${entry#*|}"
    done
    echo "tiers:"
    for entry in "${tiers[@]}"; do
        rest=${entry#*|}
        printf '  %-12s %s (%s)\n' "${entry%%|*}" "${rest#*|}" "${rest%%|*}"
    done
}

tier_phases() { # tier_phases NAME: the phases of tier NAME, one a line; fails if there is none
    local entry rest
    for entry in "${tiers[@]}"; do
        rest=${entry#*|}
        [[ ${entry%%|*} == "$1" ]] && { tr ' ' '\n' <<<"${rest%%|*}"; return 0; }
    done
    return 1
}

duration() { # duration SECONDS -> 3m07s
    printf '%dm%02ds' $(($1 / 60)) $(($1 % 60))
}

# The processor time, in seconds, of process PID with that of every process
# it has waited for: user and system time, its own and its children's
# (fields 14 to 17 of /proc/PID/stat, after the command's name in parentheses).
ticks_per_second=$(getconf CLK_TCK)
cpu_of() {
    local stat fields
    stat=$(</proc/"$1"/stat)
    read -r -a fields <<<"${stat##*) }"
    echo $(((fields[11] + fields[12] + fields[13] + fields[14]) / ticks_per_second))
}
# Each phase's subshell writes its own there as it ends.
phase_cpu=$(mktemp)
trap 'rm -f "$phase_cpu"' EXIT
phases_cpu=0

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
        if tier=$(tier_phases "$argument"); then
            mapfile -t -O "${#selected[@]}" selected <<<"$tier"
            continue
        fi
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

# debian13 runs beside the other phases when build, which makes its .deb, is
# in the run before it and more than build runs meanwhile: most of its time
# goes to Debian's archive, to unpacking packages and to tests that wait on
# windows, and leaves the cores half idle. It starts with build, in a process
# group of its own, its output kept aside: the chroot is made and its phases
# start, and its package check waits for the .deb, which is made as soon as
# build has ended (a file in the run's folder names it, or says there is
# none). Its output, result and time come after every other phase's. On its
# own, or with build after it, it runs in its place like any phase.
beside=
beside_dir=
beside_start=
beside_pid=
for index in "${!selected[@]}"; do
    [[ ${selected[index]} == build ]] || continue
    later=("${selected[@]:index+1}")
    [[ " ${later[*]} " == *" debian13 "* && ${#later[@]} -gt 1 ]] && beside=debian13
    break
done

start_beside() {
    beside_start=$(date +%s)
    beside_dir=$(mktemp -d)
    echo "== debian13: the Debian 13 chroot starts beside the next phases (its output after them)"
    # exec: the background job's id is then the process group's.
    (exec setsid scripts/test-in-debian.sh --deb-from "$beside_dir/package" trixie "${release_phases[@]}") \
        >"$beside_dir/log" 2>&1 &
    beside_pid=$!
}

# After build: the .deb for the chroot's package check, or word that there is none.
package_beside() {
    local package=
    echo "== debian13: its .deb, from build/"
    package=$(set -e && debian13_package) || echo "== debian13: no .deb; its package check fails"
    echo "$package" >"$beside_dir/package.part"
    mv "$beside_dir/package.part" "$beside_dir/package"
}

# Its whole process group is ended, and test-in-debian.sh's clean-up waited for.
stop_beside() {
    [[ -n $beside_pid ]] || return 0
    kill -TERM -- "-$beside_pid" 2>/dev/null || true
    wait "$beside_pid" 2>/dev/null || true
    echo "== debian13, ended: the last of its output" >&2
    tail -n 5 "$beside_dir/log" >&2
    rm -rf "$beside_dir"
}

# Ctrl+C ends the whole run: a phase cut short has not passed.
trap 'echo "interrupted" >&2; stop_beside; exit 130' INT TERM

passed=0
failed=0
summary=()
report() { # report PHASE STATUS SECONDS_TAKEN CPU_SECONDS
    local took cpu verdict
    took=$(duration "$3")
    cpu=$(duration "$4")
    if [[ $2 -eq 0 ]]; then
        passed=$((passed + 1))
        verdict=passed
    else
        failed=$((failed + 1))
        verdict=FAILED
    fi
    summary+=("$(printf '%-12s %-6s  %s  (processor %s)' "$1" "$verdict" "$took" "$cpu")")
    echo "== $1: $verdict in $took, $cpu of processor time (total $(duration "$SECONDS"))"
}
for phase in "${selected[@]}"; do
    [[ $phase != "$beside" ]] || continue
    [[ $phase != build || -z $beside ]] || start_beside
    echo "== $phase"
    start=$SECONDS
    : >"$phase_cpu"
    # In a subshell of its own, not in a condition: there `set -e` still stops
    # the phase at its first failing command.
    set +e
    (
        trap 'cpu_of "$BASHPID" >"$phase_cpu"' EXIT
        set -e
        "phase_$phase"
    )
    status=$?
    set -e
    [[ $status -ne 130 ]] || { echo "interrupted in $phase" >&2; stop_beside; exit 130; }
    cpu=$(<"$phase_cpu")
    phases_cpu=$((phases_cpu + ${cpu:-0}))
    report "$phase" "$status" $((SECONDS - start)) "${cpu:-0}"
    [[ $phase != build || -z $beside ]] || package_beside
done
if [[ -n $beside_pid ]]; then
    echo "== $beside (beside the phases since build)"
    set +e
    wait "$beside_pid"
    status=$?
    set -e
    beside_pid=
    cat "$beside_dir/log"
    # It ended with its last line of output.
    took=$(($(stat -c %Y "$beside_dir/log") - beside_start))
    rm -rf "$beside_dir"
    # Whenever it ended, this shell took in its processor time: all but the
    # other phases' is its.
    report "$beside" "$status" "$took" $(($(cpu_of $$) - phases_cpu))
fi

echo
printf '%s\n' "${summary[@]}"
echo "total $(duration "$SECONDS"), $(duration "$(cpu_of $$)") of processor time"
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
