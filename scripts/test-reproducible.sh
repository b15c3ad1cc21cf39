#!/usr/bin/env bash
# Builds the release of the last commit twice, in two clones at two paths of
# different lengths, with different umasks and time zones, side by side (each
# fills the other's waits on one core: packing, linking, configuring), and
# checks that both give byte-identical artefacts and SHA256SUMS.
# On a difference, diffoscope shows what differs.
#   scripts/test-reproducible.sh [WORK_DIR]   (default build-reproducible/; both clones go there)
# Uncommitted changes are not in the clones: commit before testing them. In
# an unpacked source tarball, which has no .git, the two copies are of the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: scripts/test-reproducible.sh [WORK_DIR]"; }
case ${1:-} in
-h | --help) usage && exit 0 ;;
-*) usage >&2 && exit 2 ;;
esac
[[ $# -le 1 ]] || { usage >&2; exit 2; }
work=${1:-build-reproducible}

scripts/install-deps.sh test
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
first=$work/a/calcul-de-zolk
second=$work/second-clone/at/a/longer/path/calcul-de-zolk
for clone in "$first" "$second"; do
    if [[ -e .git ]]; then
        git clone --quiet --no-hardlinks . "$clone"
    else
        # An unpacked source tarball: the tree as it is, less the build folders and dist/.
        mkdir -p "$clone"
        tar -c --exclude='./build*' --exclude=./dist --exclude=./.cache -f - . | tar -x -C "$clone" -f -
    fi
done

# release CLONE UMASK TZ
release() {
    (cd "$1" && umask "$2" && TZ=$3 scripts/release.sh >"$1.log" 2>&1)
}
# reported CLONE STATUS: its last line, or on a failure its last forty
reported() {
    if [[ $2 -eq 0 ]]; then
        echo "$1: $(tail -n 1 "$1.log")"
        return 0
    fi
    tail -n 40 "$1.log"
    echo "reproducible: the release in $1 failed; its whole output is in $1.log" >&2
    return 1
}
echo "== release in $first, umask 022, TZ=UTC"
echo "== release in $second, umask 077, TZ=Pacific/Chatham"
# Neither outlives the script, however it ends.
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
release "$first" 022 UTC &
first_pid=$!
release "$second" 077 Pacific/Chatham &
second_pid=$!
first_status=0 second_status=0
wait "$first_pid" || first_status=$?
wait "$second_pid" || second_status=$?
both=0
reported "$first" "$first_status" || both=1
reported "$second" "$second_status" || both=1
[[ $both -eq 0 ]] || exit 1

mapfile -t artefacts < <(cd "$first/dist" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
# A check of nothing is no check: the four artefacts and their sums must be there.
[[ ${#artefacts[@]} -ge 5 ]] || {
    echo "reproducible: only ${#artefacts[@]} files in $first/dist: ${artefacts[*]}" >&2
    exit 1
}
if ! diff <(cd "$first/dist" && find . -type f | LC_ALL=C sort) <(cd "$second/dist" && find . -type f | LC_ALL=C sort); then
    echo "reproducible: the two dist/ folders hold different files" >&2
    exit 1
fi

differing=()
for artefact in "${artefacts[@]}"; do
    if cmp -s "$first/dist/$artefact" "$second/dist/$artefact"; then
        echo "same  $(sha256sum "$first/dist/$artefact" | cut -c1-16)…  $(stat -c %s "$first/dist/$artefact") bytes  $artefact"
    else
        echo "DIFFERENT  $artefact"
        differing+=("$artefact")
    fi
done
if [[ ${#differing[@]} -gt 0 ]]; then
    for artefact in "${differing[@]}"; do
        echo "== diffoscope $artefact"
        diffoscope --no-progress --max-report-size 200000 "$first/dist/$artefact" "$second/dist/$artefact" || true
    done
    echo "reproducible: ${#differing[@]} of ${#artefacts[@]} files differ: ${differing[*]}" >&2
    exit 1
fi
echo "reproducible: ${#artefacts[@]} files byte for byte the same from $first and $second"
