#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing.
#   scripts/install-deps.sh build   what building and running needs
#   scripts/install-deps.sh test    that, plus everything the tests use
# It works on Debian 12 and 13 alike: no name here carries a version where
# Debian has an unversioned one (libclang-rt-dev is the clang runtime of the
# release's default clang). Any failure of apt fails the script.
set -euo pipefail
case ${1:-build} in
build | test) ;;
*)
    echo "usage: scripts/install-deps.sh [build|test]" >&2
    exit 2
    ;;
esac

build_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev libfast-float-dev libfmt-dev
    xvfb openbox x11-utils imagemagick
)
test_packages=(
    xdotool xclip dbus-daemon at-spi2-core python3-gi python3-pyatspi orca libglib2.0-bin
    desktop-file-utils appstream lintian dpkg-dev fakeroot file
    binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64 mingw-w64-x86-64-dev python3 python3-pefile icoutils
    clang libclang-rt-dev clang-tidy clang-format cppcheck
    g++-mingw-w64-x86-64-posix wine64 wine nsis googletest locales
    emscripten
    weston xwayland qt6-wayland
    debootstrap
    diffoscope-minimal unzip devscripts osslsigncode openssl gnupg git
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
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "install-deps: neither root nor sudo: run it as root" >&2; exit 1; }
    sudo=(sudo)
fi
# sudo does not pass the environment on, env does. --error-on=any: a package
# list that could not be fetched fails here instead of leaving an old one.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq --error-on=any
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
