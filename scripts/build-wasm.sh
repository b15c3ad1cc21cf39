#!/usr/bin/env bash
# Builds the engine and the form for WebAssembly with Debian's emscripten into
# build-wasm/ (or the folder given), warnings as errors, with their unit tests,
# the sweep and the fuzz corpus replays, which node runs:
#   scripts/build-wasm.sh [BUILD_DIR] [cmake options...]
#   ctest --test-dir build-wasm -L unit
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-wasm}
shift || true

command -v emcmake >/dev/null || { echo "build-wasm: no emcmake: install emscripten (scripts/install-deps.sh test)" >&2; exit 1; }
# emscripten's JavaScript optimiser needs the modules Debian installs for its
# own node; a node from elsewhere does not look there. The build's own links
# say so themselves (cmake/ZolkWasm.cmake); this is for the configure checks.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

# ctest runs the programs with node itself: the toolchain's default adds
# --experimental-wasm-threads, an option node 20 no longer knows.
node=$(command -v node) || { echo "build-wasm: no node" >&2; exit 1; }
emcmake cmake -S . -B "$build_dir" -G Ninja -DZOLK_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$node" "$@" >/dev/null
cmake --build "$build_dir" -j "$(scripts/jobs.sh)"
