#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing.
#   scripts/install-deps.sh build      what building and running needs
#   scripts/install-deps.sh release    that, plus what the phases run on
#                                      every Debian release use (test.sh's
#                                      release_phases: the desktop, package
#                                      and Wayland tests)
#   scripts/install-deps.sh web        build's, plus what building the page
#                                      needs (emscripten)
#   scripts/install-deps.sh test       all of that, plus everything the tests
#                                      use, the page's npm packages among them
#                                      (tests/web, from its lockfile)
# It works on Debian 12 and 13 alike: no name here carries a version where
# Debian has an unversioned one (libclang-rt-dev is the clang runtime of the
# release's default clang). Any failure of apt fails the script.
set -euo pipefail
case ${1:-build} in
build | release | web | test) ;;
*)
    echo "usage: scripts/install-deps.sh [build|release|web|test]" >&2
    exit 2
    ;;
esac

build_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev libfast-float-dev libfmt-dev
    xvfb openbox x11-utils imagemagick
)
release_packages=(
    xdotool xclip dbus-daemon at-spi2-core python3-gi python3-pyatspi orca libglib2.0-bin
    desktop-file-utils appstream lintian dpkg-dev fakeroot file devscripts locales python3
    weston xwayland qt6-wayland
)
# The cross build and Wine, the analysers, the fuzzers, the release, the
# chroots, and pgrep, with which an interrupted run waits for the phases beside.
test_packages=(
    icoutils clang libclang-rt-dev clang-tidy-19 clang-format-19 cppcheck shellcheck
    g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev python3-pefile wine64 wine nsis googletest
    debootstrap procps
    diffoscope-minimal unzip 7zip devscripts osslsigncode openssl gnupg git
)

# The page: emscripten builds it, python3 serves it, headless Chromium runs its
# tests with npm's puppeteer-core and axe-core, headless Firefox with
# puppeteer-core too, and WebKitGTK, which has no headless mode, on an Xvfb
# display through its WebDriver (MiniBrowser comes with it) with npm's
# selenium-webdriver.
web_packages=(emscripten python3)
web_test_packages=(chromium firefox-esr webkit2gtk-driver xvfb)
# node and npm from Debian, unless the machine has them already: NodeSource's
# nodejs brings its own npm, which Debian's npm package would conflict with.
command -v node >/dev/null || web_test_packages+=(nodejs)
command -v npm >/dev/null || web_test_packages+=(npm)

packages=("${build_packages[@]}")
case ${1:-build} in
release) packages+=("${release_packages[@]}") ;;
web) packages+=("${web_packages[@]}") ;;
test) packages+=("${release_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}") ;;
esac

# The page's npm packages, exactly as tests/web/package-lock.json pins them,
# once their Debian tools are there.
npm_packages() {
    [[ "${1:-build}" == test ]] || return 0
    local folder
    folder=$(cd "$(dirname "$0")/../tests/web" && pwd)
    [[ -f $folder/node_modules/.package-lock.json && ! $folder/package-lock.json -nt $folder/node_modules/.package-lock.json ]] &&
        return 0
    echo "Installing the page's npm packages (tests/web)"
    (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error)
}

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [[ ${#missing[@]} -eq 0 ]]; then
    npm_packages "${1:-build}"
    exit 0
fi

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
npm_packages "${1:-build}"
