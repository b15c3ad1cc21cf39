#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing.
#   scripts/install-deps.sh build   what building and running needs
#   scripts/install-deps.sh test    that, plus everything the tests use
set -euo pipefail

build_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb openbox x11-utils imagemagick
)
test_packages=(
    xdotool xclip dbus-daemon at-spi2-core python3-gi python3-pyatspi orca libglib2.0-bin
    desktop-file-utils appstream lintian dpkg-dev fakeroot file
    binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64 mingw-w64-x86-64-dev python3 python3-pefile icoutils
    clang libclang-rt-14-dev clang-tidy clang-format cppcheck
    g++-mingw-w64-x86-64-posix wine64 wine nsis googletest
    weston xwayland qt6-wayland
)

packages=("${build_packages[@]}")
[[ "${1:-build}" == test ]] && packages+=("${test_packages[@]}")

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
