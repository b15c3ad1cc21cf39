#!/usr/bin/env bash
# Applies .clang-format to every C++ file of ours, or with --check only lists
# the files it would change and fails if there are any.
#   scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
# One version on every Debian release (12 and 13 both have it), so that
# both lay the code out alike.
clang_format=clang-format-19
command -v "$clang_format" >/dev/null || { echo "format: no $clang_format: scripts/install-deps.sh test installs it" >&2; exit 1; }

listing=$(scripts/cxx-files.sh) # fails on no files: a check of nothing must not pass
mapfile -t files <<<"$listing"
if [[ ${1:-} != --check ]]; then
    "$clang_format" -i "${files[@]}"
    exit 0
fi

unformatted=()
for file in "${files[@]}"; do
    "$clang_format" --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [[ ${#unformatted[@]} -gt 0 ]]; then
    printf 'not formatted: %s\n' "${unformatted[@]}" >&2
    echo "format: ${#unformatted[@]} of ${#files[@]} files differ from .clang-format;" \
        "'$clang_format --dry-run FILE' shows where, scripts/format.sh applies it" >&2
    exit 1
fi
echo "format: ${#files[@]} files as .clang-format wants them"
