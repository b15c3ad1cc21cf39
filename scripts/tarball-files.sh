#!/usr/bin/env bash
# In an unpacked source tarball, which has no .git: lists the files the
# tarball brought, one a line, relative to the project's root and sorted
# bytewise. That is every file but the build folders (build and build-* at the
# top: scripts/build.sh is a source, not a build), dist/ and caches. Fails
# when it finds none.
#   scripts/tarball-files.sh
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(find . -mindepth 1 \( -path './build*' -o -path ./dist -o -path ./.cache \) -prune -o ! -type d -print |
    sed 's|^\./||' | LC_ALL=C sort)
[[ -n $files ]] || { echo "tarball-files: no files here" >&2; exit 1; }
printf '%s\n' "$files"
