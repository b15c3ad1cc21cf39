#!/usr/bin/env bash
# Checks what gets installed: desktop file, AppStream data, icons, the ELF
# version note, the Windows resource script, and the Debian package.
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
grep -qF "Icon=$app_id" "$source_dir/resources/$app_id.desktop"
grep -qF "<id>$app_id</id>" "$build_dir/resources/$app_id.metainfo.xml"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$build_dir/resources/$app_id.metainfo.xml"

echo "== desktop file"
desktop-file-validate "$source_dir/resources/$app_id.desktop"

echo "== AppStream"
appstreamcli validate --no-net "$build_dir/resources/$app_id.metainfo.xml"
DESTDIR=$work/root cmake --install "$build_dir" --prefix /usr >/dev/null
appstreamcli validate-tree --no-net "$work/root"

echo "== installed files"
for file in usr/bin/calcul-de-zolk usr/share/applications/$app_id.desktop usr/share/metainfo/$app_id.metainfo.xml \
    usr/share/icons/hicolor/16x16/apps/$app_id.png usr/share/icons/hicolor/32x32/apps/$app_id.png \
    usr/share/icons/hicolor/scalable/apps/$app_id.svg; do
    test -f "$work/root/$file" || { echo "missing: $file"; exit 1; }
done
file "$work/root/usr/share/icons/hicolor/16x16/apps/$app_id.png" | grep -q '16 x 16'
file "$work/root/usr/share/icons/hicolor/32x32/apps/$app_id.png" | grep -q '32 x 32'

echo "== icon"
/usr/bin/python3 "$here/check_icon.py" "$source_dir/resources/icon.txt" "$build_dir/resources/icons/zolk.ico"

echo "== ELF version note"
note=$(readelf -n "$build_dir/app/calcul-de-zolk" | grep 'Packaging Metadata')
echo "$note"
grep -qF "\"version\":\"$version\"" <<<"$note"
grep -qF "\"appId\":\"$app_id\"" <<<"$note"
grep -q '"language":"fr-FR"' <<<"$note"

echo "== Windows resource script"
x86_64-w64-mingw32-windres "$build_dir/resources/calcul-de-zolk.rc" -O coff -o "$work/version.o"
printf 'int main(void) { return 0; }\n' >"$work/main.c"
x86_64-w64-mingw32-gcc "$work/main.c" "$work/version.o" -o "$work/calcul-de-zolk.exe"
/usr/bin/python3 "$here/check_pe.py" "$work/calcul-de-zolk.exe" "$version"

echo "== Debian package"
(cd "$work" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/calcul-de-zolk ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/$app_id.svg ./usr/share/doc/calcul-de-zolk/copyright; do
    grep -qxF "$file" <<<"$contents" || { echo "not in the package: $file"; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q qt6-translations-l10n
dpkg-deb -f "$deb" Version | grep -qxF "$version"
[[ $(basename "$deb") == "calcul-de-zolk_${version}_amd64.deb" ]] || { echo "package file name: $deb"; exit 1; }
# Clean but for the manual page the program does not have.
findings=$(lintian --suppress-tags no-manual-page "$deb" 2>&1 | grep -E '^[EWI]:' || true)
[[ -z $findings ]] || { echo "$findings"; exit 1; }
echo "package: $(basename "$deb") is lintian-clean"
