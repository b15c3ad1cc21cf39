#!/usr/bin/env bash
# Installs what is missing, builds, and runs the test suite phase by phase.
#   scripts/test.sh quick        before every commit: the build, its unit and
#                                gui tests, and the format check
#   scripts/test.sh [PHASE...]   the phases named, in the order given; all of them when none is
#   scripts/test.sh --help       lists the phases and the tiers
#   scripts/test.sh --list       only the phases' names, one a line
# Options, before the phases; the run uses them when it runs a phase beside
# the others (see below):
#   --deb-from READY   debian13 takes its package from the file READY once it
#                      names it (scripts/test-in-debian.sh --deb-from) instead
#                      of making it from build/
#   --times FILE       adds a line "PHASE STATUS SECONDS PROCESSOR_SECONDS"
#                      to FILE as each phase ends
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

# The phases that run beside the others, in the background, when build is in
# the run and more than one phase follows it (see "Beside the other phases"
# below); anywhere else, or alone, each runs in its place like any phase. None
# shares a folder with another phase, and load cannot change what any of them
# checks:
# - debian13 starts with build: most of its time goes to Debian's archive, to
#   unpacking packages and to tests that wait on windows, which leaves the
#   cores half idle. Its chroot is made and its phases start meanwhile; its
#   package check waits for the .deb, made as soon as build has ended (the
#   file package in the run's folder names it, or says there is none).
# - reproducible, in its place: two release builds in clones of their own,
#   whose check is the same bytes twice.
# - fuzz, in its place: a fixed number of runs a target, in build-fuzz/.
beside_phases=(debian13 reproducible fuzz)

# Adding a phase: a function phase_NAME and an entry "NAME|what it does" here,
# in the place it runs when every phase does; its name in release_phases when
# what it checks can differ from one Debian release to the next, and in
# beside_phases when it can run beside the others.
# The order: the phases after build fill what those beside leave idle: while
# the chroot installs its packages, sanitize's build from empty; while it
# builds, the page's tests, which wait on a browser; then, with fuzz beside,
# the Windows tests, which wait on Wine, and those that keep both cores busy.
phases=(
    "deps|installs the Debian packages the phases run need, those missing"
    "build|builds build/ (preset default) and runs its unit and gui tests"
    "reproducible|builds the last commit's release twice, in two clones at two paths, umasks and time zones, and compares byte for byte"
    "desktop|runs build/'s desktop and package tests: the program on an X display, read as a screen reader would; its .deb"
    "wayland|runs the program in Wayland sessions of its own under weston: with Xwayland, alone, at scale 2"
    "sanitize|builds build-sanitize/ from empty with AddressSanitizer and UndefinedBehaviorSanitizer and the Unix Makefiles generator, runs the unit and gui tests"
    "web|builds the page into build-web/site/ with build-wasm/, runs the unit tables of that WebAssembly build under node, and drives it in headless Chromium (its cases, every row against the form library, phones, dark and forced colours, axe, offline), in Firefox ESR and in WebKitGTK (a user's checks), and audits it with Lighthouse"
    "fuzz|fuzzes each libFuzzer target for ${ZOLK_FUZZ_RUNS:-400000} runs (ZOLK_FUZZ_RUNS), in build-fuzz/"
    "windows|cross-builds build-windows/ (the .exe, its installer and zip) and runs its tests under Wine"
    "analyze|shellcheck over every shell script, eslint over all our JavaScript, clang-tidy over the program's code and the benchmarks (with the host's and the mingw cross build's flags), cppcheck over all our sources"
    "format|checks every C++ file against .clang-format"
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
    scripts/build.sh windows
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
    # A number of runs, not of seconds: the same fuzzing on a busy machine
    # as on an idle one. 400,000 runs are about what 20 s a target made on a
    # 2-core machine, two targets side by side. The saved corpora replay in
    # every build, and scripts/fuzz.sh --fast runs the long campaigns. The
    # ten minutes are a bound, should a target stall.
    local runs=${ZOLK_FUZZ_RUNS:-400000}
    [[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "ZOLK_FUZZ_RUNS is no number of runs: $runs" >&2; return 1; }
    scripts/fuzz.sh 600 -- -runs="$runs"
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
    echo "build/packages/$(scripts/fact.sh build ZOLK_EXECUTABLE_NAME)"_*_amd64.deb
}
debian13_chroot() { # debian13_chroot PACKAGE_OPTION...
    scripts/test-in-debian.sh "$@" trixie "${release_phases[@]}"
}
phase_debian13() {
    if [[ -n $deb_ready ]]; then
        debian13_chroot --deb-from "$deb_ready"
        return
    fi
    local package
    package=$(debian13_package)
    debian13_chroot --deb "$package"
}

usage() {
    echo "usage: scripts/test.sh [--deb-from READY] [--times FILE] [PHASE|TIER...]   (all phases, in this order, when none is named)"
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
# The run's own files: each phase's subshell writes its processor time in
# cpu as it ends; the phases run beside keep their output there.
run_dir=$(mktemp -d)
trap 'rm -rf "$run_dir"' EXIT

deb_ready=
times=
while [[ $# -gt 0 ]]; do
    case $1 in
    --deb-from | --times)
        [[ $# -ge 2 ]] || { usage >&2; exit 2; }
        if [[ $1 == --times ]]; then times=$2; else deb_ready=$2; fi
        shift 2
        ;;
    *) break ;;
    esac
done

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
# A name in beside_phases that is no phase's would quietly leave the phase
# meant in its place.
for phase in "${beside_phases[@]}"; do
    declare -F "phase_$phase" >/dev/null || { echo "test.sh: no phase $phase, named in beside_phases" >&2; exit 2; }
done

# Beside the other phases: when build is in the run and more than one phase
# follows it, those of beside_phases among them run in the background, each
# as scripts/test.sh PHASE in a process group of its own, their output kept
# aside and shown, with their results and times, after every other phase's.
beside=()
declare -A beside_pids=() beside_starts=()
for index in "${!selected[@]}"; do
    [[ ${selected[index]} == build ]] || continue
    later=("${selected[@]:index+1}")
    if [[ ${#later[@]} -gt 1 ]]; then
        for phase in "${later[@]}"; do
            [[ " ${beside_phases[*]} " != *" $phase "* ]] || beside+=("$phase")
        done
    fi
    break
done
runs_beside() { [[ " ${beside[*]} " == *" $1 "* ]]; }

start_beside() { # start_beside PHASE [OPTION...]: scripts/test.sh OPTION... PHASE, in the background
    local phase=$1
    shift
    echo "== $phase: starts beside the next phases (its output after them)"
    beside_starts[$phase]=$SECONDS
    # exec: the background job's id is then its process group's.
    (exec setsid scripts/test.sh --times "$run_dir/$phase.times" "$@" "$phase") >"$run_dir/$phase.log" 2>&1 &
    beside_pids[$phase]=$!
}

# After build: the .deb for debian13's package check, or word that there is none.
package_beside() {
    local package=
    echo "== debian13: its .deb, from build/"
    package=$(set -e && debian13_package) || echo "== debian13: no .deb; its package check fails"
    echo "$package" >"$run_dir/package.part"
    mv "$run_dir/package.part" "$run_dir/package"
}

# Each one's whole process group is ended, and its clean-up (a chroot's
# unmounting and removal) waited for, up to two minutes.
stop_beside() {
    local phase deadline
    for phase in "${!beside_pids[@]}"; do
        kill -TERM -- "-${beside_pids[$phase]}" 2>/dev/null || true
        wait "${beside_pids[$phase]}" 2>/dev/null || true
        deadline=$((SECONDS + 120))
        while pgrep -g "${beside_pids[$phase]}" >/dev/null && ((SECONDS < deadline)); do sleep 0.2; done
        echo "== $phase, ended: the last of its output" >&2
        tail -n 5 "$run_dir/$phase.log" >&2
    done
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
    [[ -z $times ]] || echo "$1 $2 $3 $4" >>"$times"
}
for phase in "${selected[@]}"; do
    if runs_beside "$phase"; then
        [[ $phase == debian13 ]] || start_beside "$phase"
        continue
    fi
    [[ $phase != build ]] || ! runs_beside debian13 || start_beside debian13 --deb-from "$run_dir/package"
    echo "== $phase"
    start=$SECONDS
    : >"$run_dir/cpu"
    # In a subshell of its own, not in a condition: there `set -e` still stops
    # the phase at its first failing command.
    set +e
    (
        trap 'cpu_of "$BASHPID" >"$run_dir/cpu"' EXIT
        set -e
        "phase_$phase"
    )
    status=$?
    set -e
    [[ $status -ne 130 ]] || { echo "interrupted in $phase" >&2; stop_beside; exit 130; }
    cpu=$(<"$run_dir/cpu")
    report "$phase" "$status" $((SECONDS - start)) "${cpu:-0}"
    [[ $phase != build ]] || ! runs_beside debian13 || package_beside
done
for phase in "${beside[@]}"; do
    echo "== $phase (beside the other phases)"
    set +e
    wait "${beside_pids[$phase]}"
    status=$?
    set -e
    unset "beside_pids[$phase]"
    cat "$run_dir/$phase.log"
    # Its time as it measured it; none when it ended before its phase did.
    took=$((SECONDS - beside_starts[$phase])) cpu=0
    [[ ! -s $run_dir/$phase.times ]] || read -r _ _ took cpu <"$run_dir/$phase.times"
    report "$phase" "$status" "$took" "$cpu"
done

echo
printf '%s\n' "${summary[@]}"
echo "total $(duration "$SECONDS"), $(duration "$(cpu_of $$)") of processor time"
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
