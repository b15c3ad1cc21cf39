#!/usr/bin/env bash
# Lists our C++ sources (.cpp and .h), one a line, relative to the project's
# root: the files git tracks in a clone, every file outside the build folders
# in an unpacked source tarball, which has no .git. Fails when it finds none:
# a check over no files would pass while checking nothing.
#   scripts/cxx-files.sh [PATTERN...]   PATTERN as for git ls-files, default *.cpp *.h
set -euo pipefail
cd "$(dirname "$0")/.."
patterns=("$@")
[[ ${#patterns[@]} -gt 0 ]] || patterns=('*.cpp' '*.h')

if [[ -e .git ]]; then
    command -v git >/dev/null || { echo "cxx-files: a git clone, but no git to list its files" >&2; exit 1; }
    files=$(git ls-files -- "${patterns[@]}")
else
    names=()
    for pattern in "${patterns[@]}"; do names+=(-o -name "$pattern"); done
    # The build folders are build and build-* at the top; hidden ones are no sources.
    files=$(find . \( -path './build*' -o -name '.*' ! -name . \) -prune -o -type f \( "${names[@]:1}" \) -print \
        | sed 's|^\./||' | sort)
fi
[[ -n $files ]] || { echo "cxx-files: no file matches ${patterns[*]}" >&2; exit 1; }
printf '%s\n' "$files"
