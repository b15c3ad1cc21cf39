#!/usr/bin/env bash
# The page's tests: scripts/build-web.sh's site, build-web/site/, served on
# 127.0.0.1 and driven in headless Chromium (page_test.mjs), its screenshots
# left in build-web/artefacts/; the native form library's outcomes, which the
# page must give character for character, from build/ (preset default).
#   tests/web/web_test.sh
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
[[ -d $here/node_modules/puppeteer-core ]] || fail "no puppeteer-core in $here/node_modules: run scripts/install-deps.sh test"
chromium=${ZOLK_CHROMIUM:-/usr/bin/chromium}
[[ -x $chromium ]] || fail "no browser at $chromium (Debian's chromium; ZOLK_CHROMIUM names another)"

cd "$here"
ZOLK_CHROMIUM=$chromium exec node page_test.mjs "$build_dir/site" "$outcomes" \
    "$build_dir/artefacts"
