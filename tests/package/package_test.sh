#!/usr/bin/env bash
# Checks what gets installed: desktop file, AppStream data, icons, the manual
# page, the ELF version note, and the Debian package: its contents, the
# addresses it names, its hardening and lintian's view of it. (The Windows
# program's version record and icons: windows.pe, on the program itself.)
#   package_test.sh SOURCE_DIR BUILD_DIR VERSION APP_ID
# VERSION and APP_ID come from CMake, where they are set once.
set -euo pipefail
source_dir=$1
build_dir=$2
version=$3
app_id=$4
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== version $version and id $app_id everywhere"
# The Debian changelog cannot take the version from CMake: it must agree.
head -n 1 "$source_dir/resources/debian/changelog" | grep -qF "calcul-de-zolk ($version)" || {
    echo "resources/debian/changelog does not start with version $version"
    exit 1
}
grep -qF "Icon=$app_id" "$build_dir/resources/$app_id.desktop"
grep -qF "<id>$app_id</id>" "$build_dir/resources/$app_id.metainfo.xml"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$build_dir/resources/$app_id.metainfo.xml"

echo "== desktop file"
desktop-file-validate "$build_dir/resources/$app_id.desktop"

echo "== AppStream"
# The product has no homepage, the project holding no domain. AppStream 1.0
# (Debian 13) warns of that, and lets that one warning be lowered for such a
# component; 0.16 (Debian 12) has no such warning, nor knows its name.
appstream=(--no-net)
lintian_options=(-I --pedantic)
[[ $(appstreamcli --version) =~ version:\ ([0-9]+)\. ]] || { echo "appstreamcli says no version"; exit 1; }
if ((BASH_REMATCH[1] >= 1)); then
    appstream+=(--override=url-homepage-missing=info)
    # lintian runs the same validation, with no way to lower that warning:
    # its one tag for any finding stands aside, the two runs below having
    # shown that the missing homepage is the only one.
    lintian_options+=(--suppress-tags appstream-metadata-validation-failed)
fi
appstreamcli validate "${appstream[@]}" "$build_dir/resources/$app_id.metainfo.xml"
DESTDIR=$work/root cmake --install "$build_dir" --prefix /usr >/dev/null
appstreamcli validate-tree "${appstream[@]}" "$work/root"

echo "== installed files"
for file in usr/bin/calcul-de-zolk usr/share/applications/$app_id.desktop usr/share/metainfo/$app_id.metainfo.xml \
    usr/share/icons/hicolor/16x16/apps/$app_id.png usr/share/icons/hicolor/32x32/apps/$app_id.png \
    usr/share/icons/hicolor/scalable/apps/$app_id.svg usr/share/man/man1/calcul-de-zolk.1.gz; do
    test -f "$work/root/$file" || { echo "missing: $file"; exit 1; }
done
file "$work/root/usr/share/icons/hicolor/16x16/apps/$app_id.png" | grep -q '16 x 16'
file "$work/root/usr/share/icons/hicolor/32x32/apps/$app_id.png" | grep -q '32 x 32'

echo "== ELF version note"
note=$(readelf -n "$build_dir/app/calcul-de-zolk" | grep 'Packaging Metadata')
echo "$note"
grep -qF "\"version\":\"$version\"" <<<"$note"
grep -qF "\"appId\":\"$app_id\"" <<<"$note"
grep -q '"language":"fr-FR"' <<<"$note"

echo "== Debian package"
(cd "$work" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/calcul-de-zolk ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/$app_id.svg ./usr/share/doc/calcul-de-zolk/copyright \
    ./usr/share/man/man1/calcul-de-zolk.1.gz; do
    grep -qxF "$file" <<<"$contents" || { echo "not in the package: $file"; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q qt6-translations-l10n
dpkg-deb -f "$deb" Version | grep -qxF "$version"
[[ $(basename "$deb") == "calcul-de-zolk_${version}_amd64.deb" ]] || { echo "package file name: $deb"; exit 1; }
maintainer=$(dpkg-deb -f "$deb" Maintainer)
grep -qF -- " -- $maintainer  " "$source_dir/resources/debian/changelog" || {
    echo "resources/debian/changelog is not signed by the package's maintainer, $maintainer"
    exit 1
}

echo "== no address of the product's own but reserved ones"
/usr/bin/python3 "$here/../support/check_addresses.py" --self-test
/usr/bin/python3 "$here/../support/check_addresses.py" "$deb" "$build_dir/resources/calcul-de-zolk.1.gz" \
    "$build_dir/resources/$app_id.metainfo.xml"

echo "== hardening of the packaged program"
dpkg-deb -x "$deb" "$work/unpacked"
packaged=$work/unpacked/usr/bin/calcul-de-zolk
report=$(hardening-check "$packaged" 2>&1 || true)
echo "$report"
line() { grep -E "^ $1:" <<<"$report" | sed 's/^[^:]*: //'; }
hardened=1
for check in "Position Independent Executable" "Stack protected" "Read-only relocations" "Immediate binding"; do
    [[ $(line "$check") == yes* ]] || { echo "FAIL $check: $(line "$check")"; hardened=0; }
done
# Fortified calls are made only where GCC knows the size of the buffer. A
# program with none of those has nothing to show, and hardening-check then
# says "only unprotected functions found": a pass only when every unit of the
# program was compiled with _FORTIFY_SOURCE and optimised.
fortify=$(line "Fortify Source functions")
if [[ $fortify != yes* ]]; then
    [[ $fortify == "no, only unprotected functions found!" ]] || { echo "FAIL fortify: $fortify"; hardened=0; }
    unfortified=$(/usr/bin/python3 "$here/unfortified_units.py" "$build_dir/compile_commands.json") || {
        echo "FAIL fortify: $unfortified"
        hardened=0
    }
fi
# -fcf-protection marks the program for control-flow enforcement only when
# every object linked in is marked, and Debian 12's C library start files
# (Scrt1.o, crti.o) are not: then the program's own code must show the
# protection, end-branch instructions opening its functions.
cfi=$(line "Control flow integrity")
if [[ $cfi != yes* ]]; then
    start_files=$(gcc -print-file-name=Scrt1.o)
    if readelf -n "$start_files" | grep -q 'x86 feature: IBT'; then
        echo "FAIL control flow integrity: $cfi, though $start_files is marked"
        hardened=0
    else
        branches=$(objdump -d --no-show-raw-insn "$packaged" | grep -c endbr64 || true)
        echo "control flow: $start_files is not marked for it; the program's code has $branches end-branch instructions"
        ((branches > 100)) || { echo "FAIL control flow: only $branches end-branch instructions"; hardened=0; }
    fi
fi
((hardened)) || exit 1

echo "== lintian"
findings=$(lintian "${lintian_options[@]}" "$deb" 2>&1 | grep -E '^[EWIPX]:' || true)
[[ -z $findings ]] || { echo "$findings"; exit 1; }
echo "package: $(basename "$deb") is lintian-clean (${lintian_options[*]}), its program hardened"
