#!/usr/bin/env bash
# Prints how many jobs a build or a test run may take at once, the one rule
# every script follows: ZOLK_JOBS when it is set, else one a processor.
set -euo pipefail
jobs=${ZOLK_JOBS:-$(nproc)}
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "jobs: ZOLK_JOBS must be a positive number, not '$jobs'" >&2; exit 2; }
echo "$jobs"
