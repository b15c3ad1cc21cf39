#!/usr/bin/env bash
# Builds the page into build-web/site/: the files to put on any static web
# host, as they are, with no special headers.
#   scripts/build-web.sh [--with-tests]
# The engine (zolk.js, zolk.wasm) is the form library and the computation
# built with Debian's emscripten: alone with the preset web (build-web/wasm/);
# with --with-tests, with the preset wasm (build-wasm/), which also builds the
# unit tables, the sweep, the fuzz corpus replays and the benchmark for node
# (ctest --preset wasm). A host build writes the page's files that carry the
# form's texts (zolk_pagefiles): the release's, build-release/ (preset
# release, which release.sh has built by then); with --with-tests, build/
# (preset default, the one the build phase makes), which also builds
# zolk_weboutcomes, the native outcomes the page's tests compare the page
# with. The icons are those kept in resources/icons/. LICENSE and
# THIRD-PARTY-NOTICES.txt, the notices of what the engine carries of others'
# code, sit at the site's root, for the page to link to.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=web
engine=build-web/wasm
host=release
host_dir=build-release
host_targets=(zolk_pagefiles)
case ${1:-} in
--with-tests)
    preset=wasm
    engine=build-wasm
    host=default
    host_dir=build
    host_targets=(zolk_pagefiles zolk_weboutcomes)
    ;;
"") ;;
*)
    echo "usage: scripts/build-web.sh [--with-tests]" >&2
    exit 2
    ;;
esac
command -v em++ >/dev/null || { echo "build-web: no em++: install emscripten (scripts/install-deps.sh web)" >&2; exit 1; }

cmake --preset "$host" >/dev/null
cmake --build --preset "$host" --target "${host_targets[@]}" -j "$(scripts/jobs.sh)"
scripts/build.sh "$preset"
# The notices of what emscripten built into the engine, from the Debian
# packages it was just built with (cmake/ZolkWebNotices.cmake): they travel
# with the page, as our licence does.
display_name=$(scripts/fact.sh "$host_dir" ZOLK_DISPLAY_NAME)
version=$(scripts/fact.sh "$host_dir" ZOLK_VERSION)
notices=$engine/web/THIRD-PARTY-NOTICES.txt
cmake -DZOLK_DISPLAY_NAME="$display_name" -DZOLK_VERSION="$version" -DNOTICES="$notices" -P cmake/ZolkWebNotices.cmake

site=build-web/site
rm -rf "$site"
mkdir -p "$site"
"$host_dir/web/zolk_pagefiles" web "$site"
cp web/page.css web/page.js web/worker.js "$engine/web/zolk.js" "$engine/web/zolk.wasm" "$site/"
cp LICENSE "$notices" "$site/"
for icon in icon-16.png icon-32.png icon-192.png icon-512.png; do
    cp "resources/icons/$icon" "$site/"
done

# The service worker keeps every file the page runs on, under a name that changes
# whenever one of them does.
/usr/bin/python3 - "$site" web/sw.js.in "$(scripts/fact.sh "$host_dir" ZOLK_EXECUTABLE_NAME)-" <<'PYTHON'
import hashlib, json, os, sys
site, template, prefix = sys.argv[1], sys.argv[2], sys.argv[3]
names = sorted(os.listdir(site))
digest = hashlib.sha256()
for name in names:
    digest.update(name.encode() + b"\0")
    with open(os.path.join(site, name), "rb") as file:
        digest.update(file.read())
# The licence and the notices are read, if ever, online: kept offline, the
# notices would add some 300 KB to every first visit.
unkept = {"index.html", "LICENSE", "THIRD-PARTY-NOTICES.txt"}
files = ["./"] + [name for name in names if name not in unkept]
text = open(template, encoding="utf-8").read()
text = text.replace("@PREFIX@", prefix).replace("@VERSION@", digest.hexdigest()[:16])
text = text.replace("@FILES@", json.dumps(files))
with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as out:
    out.write(text)
PYTHON
chmod 755 "$site"
chmod 644 "$site"/*
echo "build-web: $(find "$site" -type f | wc -l) files in $site/"
