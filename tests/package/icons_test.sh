#!/usr/bin/env bash
# The icon files kept in resources/icons/ are resources/icon.txt's: each
# checked pixel for pixel against it (check_icon.py); and resources/makeicon
# draws them again from it, the .ico and the SVG byte for byte the same (the
# PNGs' bytes are Qt's and zlib's, which may change between releases: they
# are checked by their pixels).
#   icons_test.sh MAKEICON SOURCE_DIR
set -euo pipefail
makeicon=$1
source_dir=$2
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== the icon files kept in resources/icons/"
/usr/bin/python3 "$here/check_icon.py" "$source_dir/resources/icon.txt" "$source_dir/resources/icons"

echo "== drawn again by $(basename "$makeicon")"
"$makeicon" "$source_dir/resources/icon.txt" "$work"
/usr/bin/python3 "$here/check_icon.py" "$source_dir/resources/icon.txt" "$work"
drawn=$(cd "$work" && ls)
kept=$(cd "$source_dir/resources/icons" && ls)
[[ $drawn == "$kept" ]] || {
    echo "FAIL resources/icons/ holds ${kept//$'\n'/ }, the generator draws ${drawn//$'\n'/ }"
    exit 1
}
for file in zolk.ico icon.svg; do
    cmp "$work/$file" "$source_dir/resources/icons/$file" || {
        echo "FAIL resources/icons/$file is not what resources/icon.txt gives: redraw it with"
        echo "  $makeicon resources/icon.txt resources/icons"
        exit 1
    }
done
echo "icons: resources/icons/ is what resources/icon.txt draws"
