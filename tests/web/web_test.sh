#!/usr/bin/env bash
# The page's tests: scripts/build-web.sh's site, build-web/site/, served on
# 127.0.0.1 and driven in headless Chromium (page_test.mjs), then in Firefox
# and WebKitGTK (engines_test.mjs), their screenshots left in
# build-web/artefacts/; the native form library's outcomes, which the page
# must give character for character, from build/ (preset default).
#   tests/web/web_test.sh
# ZOLK_CHROMIUM, ZOLK_FIREFOX, ZOLK_WEBKIT_DRIVER and ZOLK_MINIBROWSER name
# other browsers than Debian's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[[ $# -eq 0 ]] || { echo "usage: tests/web/web_test.sh" >&2; exit 2; }
build_dir=$(realpath -m "$here/../../build-web")

fail() {
    echo "web_test: $*" >&2
    exit 1
}
[[ -f $build_dir/site/index.html ]] || fail "no site in $build_dir/site: run scripts/build-web.sh first"
outcomes=$(realpath -m "$here/../../build/tests/web/zolk_weboutcomes")
[[ -x $outcomes ]] || fail "no $outcomes: run scripts/build-web.sh first"
for module in puppeteer-core selenium-webdriver; do
    [[ -d $here/node_modules/$module ]] || fail "no $module in $here/node_modules: run scripts/install-deps.sh test"
done
# Every browser the tests drive must be there: a missing one fails the phase,
# never skips its checks.
install_hint="scripts/install-deps.sh test installs it"
chromium=${ZOLK_CHROMIUM:-/usr/bin/chromium}
[[ -x $chromium ]] || fail "no Chromium at $chromium (Debian's chromium: $install_hint; ZOLK_CHROMIUM names another)"
firefox=${ZOLK_FIREFOX:-/usr/bin/firefox-esr}
[[ -x $firefox ]] || fail "no Firefox at $firefox (Debian's firefox-esr: $install_hint; ZOLK_FIREFOX names another)"
webkit_driver=${ZOLK_WEBKIT_DRIVER:-/usr/bin/WebKitWebDriver}
[[ -x $webkit_driver ]] ||
    fail "no WebKitGTK driver at $webkit_driver (Debian's webkit2gtk-driver: $install_hint; ZOLK_WEBKIT_DRIVER names another)"
minibrowser=${ZOLK_MINIBROWSER:-/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser}
[[ -x $minibrowser ]] ||
    fail "no WebKitGTK MiniBrowser at $minibrowser (Debian's libwebkit2gtk-4.1-0, which webkit2gtk-driver brings: $install_hint; ZOLK_MINIBROWSER names another)"
# WebKitGTK has no headless mode: it runs on a display Xvfb makes.
command -v Xvfb >/dev/null || fail "no Xvfb, on which WebKitGTK runs (Debian's xvfb: $install_hint)"

cd "$here"
# Every test file runs, whatever the others give, and any failing fails the
# phase.
status=0
ZOLK_CHROMIUM=$chromium node page_test.mjs "$build_dir/site" "$outcomes" "$build_dir/artefacts" || status=1
ZOLK_FIREFOX=$firefox ZOLK_WEBKIT_DRIVER=$webkit_driver ZOLK_MINIBROWSER=$minibrowser \
    node engines_test.mjs "$build_dir/site" "$outcomes" "$build_dir/artefacts" || status=1
ZOLK_CHROMIUM=$chromium node lighthouse_test.mjs "$build_dir/site" "$build_dir/artefacts" || status=1
exit "$status"
