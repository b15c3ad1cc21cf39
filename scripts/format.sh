#!/usr/bin/env bash
# Applies .clang-format to every C++ file of ours, or with --check only lists
# the files it would change and fails if there are any.
#   scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."

listing=$(scripts/cxx-files.sh) # fails on no files: a check of nothing must not pass
mapfile -t files <<<"$listing"
if [[ ${1:-} != --check ]]; then
    clang-format -i "${files[@]}"
    exit 0
fi

unformatted=()
for file in "${files[@]}"; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [[ ${#unformatted[@]} -gt 0 ]]; then
    printf 'not formatted: %s\n' "${unformatted[@]}" >&2
    echo "format: ${#unformatted[@]} of ${#files[@]} files differ from .clang-format;" \
        "'clang-format --dry-run FILE' shows where, scripts/format.sh applies it" >&2
    exit 1
fi
echo "format: ${#files[@]} files as .clang-format wants them"
