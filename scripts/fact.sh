#!/usr/bin/env bash
# Prints one of the product's facts as a configured build folder holds them:
# product/facts, which the configure writes from cmake/ZolkFacts.cmake, where
# each fact is set. Fails when the folder or the fact is not there.
#   scripts/fact.sh BUILD_DIR NAME
#   scripts/fact.sh build ZOLK_VERSION        -> 1.0.0.0
#   scripts/fact.sh build ZOLK_EXECUTABLE_NAME -> calcul-de-zolk
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: scripts/fact.sh BUILD_DIR NAME" >&2; exit 2; }
facts=$1/product/facts
[[ -r $facts ]] || { echo "fact: no $facts: configure $1 first" >&2; exit 1; }
while IFS= read -r line; do
    if [[ ${line%%=*} == "$2" ]]; then
        printf '%s\n' "${line#*=}"
        exit 0
    fi
done <"$facts"
echo "fact: no $2 in $facts" >&2
exit 1
