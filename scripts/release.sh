#!/usr/bin/env bash
# Builds every release artefact of the committed sources into dist/ (or the
# folder given):
#   calcul-de-zolk_VERSION_amd64.deb          the Debian package
#   calcul-de-zolk-VERSION-win64.exe          the Windows installer
#   calcul-de-zolk-VERSION-win64.zip          the portable Windows program
#   calcul-de-zolk-VERSION-web.zip            the page, the files to put on any static web host
#   calcul-de-zolk-VERSION.tar.gz             the sources (git archive)
#   SHA256SUMS, and SHA256SUMS.asc when ZOLK_SIGN_GPG_KEY names an OpenPGP key
# The same commit gives the same bytes wherever and whenever it is built:
# every time is the last commit's (SOURCE_DATE_EPOCH), and packing runs with
# umask 022 and in UTC. From an unpacked source tarball, which has no .git,
# the sources are the tree itself and the time the one the tarball recorded.
# Signing the Windows files: see scripts/sign-windows.sh.
#   scripts/release.sh [DIST_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: scripts/release.sh [DIST_DIR]   (default dist/)"; }
case ${1:-} in
-h | --help) usage && exit 0 ;;
-*) usage >&2 && exit 2 ;;
esac
[[ $# -le 1 ]] || { usage >&2; exit 2; }
dist=${1:-dist}

scripts/install-deps.sh test

# The sources of the release in $work/src, built there with the presets
# release and release-windows.
work=build-dist
rm -rf "$work" "$dist"
mkdir -p "$work/src" "$dist"
dist=$(cd "$dist" && pwd)
src=$work/src
if [[ -e .git ]]; then
    [[ -z $(git status --porcelain --untracked-files=no) ]] ||
        echo "release: the tree has uncommitted changes; the release is of the last commit, without them"
    export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
    git archive --format=tar HEAD | tar -x -C "$src"
else
    epoch=$(cat resources/source-date)
    [[ $epoch =~ ^[0-9]+$ ]] || { echo "release: no git and no time in resources/source-date" >&2; exit 1; }
    export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$epoch}
    scripts/tarball-files.sh >"$work/files"
    tar --create --file=- --no-recursion --verbatim-files-from --files-from="$work/files" | tar -x -C "$src"
fi
export TZ=UTC LC_ALL=C.UTF-8
umask 022

echo "== the Debian package"
(cd "$src" && scripts/build.sh release && cpack --preset release >/dev/null)
# The name and version, as the build has them from cmake/ZolkFacts.cmake and project().
name=$(scripts/fact.sh "$src/build-release" ZOLK_EXECUTABLE_NAME)
version=$(scripts/fact.sh "$src/build-release" ZOLK_VERSION)
cp "$src/build-release/packages/${name}_${version}_amd64.deb" "$dist/"

echo "== the Windows installer and zip"
"$src/scripts/build-windows.sh" --release
cp "$src/build-release-windows/$name-$version-win64.exe" "$src/build-release-windows/$name-$version-win64.zip" "$dist/"

echo "== the sources"
tarball=$dist/$name-$version.tar.gz
# As the build compresses the packaged texts (zolk_add_gzipped): the best
# level, without the archive's name or time, the same bytes each time.
gzip_reproducibly() { gzip -9n; }
if [[ -e .git ]]; then
    # git archive fills resources/source-date in (export-subst): a build from
    # the tarball knows its time without git.
    git archive --format=tar --prefix="$name-$version/" HEAD | gzip_reproducibly >"$tarball"
else
    tar --create --file=- --no-recursion --verbatim-files-from --files-from="$work/files" \
        --transform="s|^|$name-$version/|" --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 \
        --numeric-owner --format=pax --pax-option=exthdr.name=%d/PaxHeaders/%f,delete=atime,delete=ctime |
        gzip_reproducibly >"$tarball"
fi

echo "== the page"
"$src/scripts/build-web.sh"
# Its files in one folder, in name order, each with the sources' time and
# the same permissions, so that the zip is the same wherever it is made.
/usr/bin/python3 - "$src/build-web/site" "$dist/$name-$version-web.zip" "$name-$version-web" <<'PYTHON'
import os, sys, time, zipfile
site, archive, folder = sys.argv[1:]
stamp = time.gmtime(max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800))[:6]  # zip times start in 1980
with zipfile.ZipFile(archive, "w") as out:
    for name in sorted(os.listdir(site)):
        entry = zipfile.ZipInfo(f"{folder}/{name}", date_time=stamp)
        entry.create_system = 3
        entry.external_attr = 0o100644 << 16
        with open(os.path.join(site, name), "rb") as file:
            out.writestr(entry, file.read(), compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
PYTHON

(cd "$dist" && sha256sum -- *.deb *.exe *.zip *.tar.gz >SHA256SUMS)
if [[ -n ${ZOLK_SIGN_GPG_KEY:-} ]]; then
    gpg --batch --yes --local-user "$ZOLK_SIGN_GPG_KEY" --armor --detach-sign \
        --output "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS"
fi
cat "$dist/SHA256SUMS"
echo "release: $(find "$dist" -type f | wc -l) files in $dist/"
